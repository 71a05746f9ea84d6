// Wires the window: the model, the grid, the tool buttons, the figure.
(function (global) {
  'use strict';

  const Brelloc = global.Brelloc;
  const byId = function (id) { return document.getElementById(id); };

  function start(model) {
    const plot = byId('Plot');
    const caption = byId('PlotCaption');
    const status = byId('Status');

    const probe = byId('Probe');
    const resultsGrid = byId('ResultsGrid');
    const validity = byId('Validity');
    // Travel times: the box adds rows to the results, isochrones to the
    // next figure and ages to the probe; the porosity beside it turns them
    // into days and years while site values are in use.
    const travelTimes = byId('TravelTimes');
    const travelTimesChecked = function () { return travelTimes.checked; };
    travelTimes.addEventListener('mousedown', function (event) { event.preventDefault(); });
    travelTimes.addEventListener('change', function () { Brelloc.page.timesChanged(); });
    const porosity = byId('Porosity');
    function readPorosity() {
      const text = porosity.value.trim();
      if (model.setPorosity(text) === 'refused')
        note('Porosity n "' + text + '": give the effective porosity as a number above 0 and ' +
             'at most 1, such as 0.25');
      Brelloc.page.timesChanged();
    }
    porosity.addEventListener('change', readPorosity);
    porosity.addEventListener('keydown', function (event) {
      if (event.key === 'Enter')
        readPorosity();
    });
    function timesChanged() {
      Brelloc.Results.show(resultsGrid, validity, model, travelTimes.checked);
      probe.classList.toggle('with-times', travelTimes.checked);
    }

    // After every commit: the figure goes, the results follow the values.
    function clearFigure() {
      plot.hidden = true;
      plot.replaceChildren(caption);
      Brelloc.Results.clearProbe(probe);
      Brelloc.Results.show(resultsGrid, validity, model, travelTimes.checked);
    }
    Brelloc.Results.attachProbe(plot, probe, model, travelTimesChecked);

    // A short note in the panel's free part, as the window shows one.
    let noteTimer = null;
    function note(text) {
      status.textContent = text;
      clearTimeout(noteTimer);
      noteTimer = setTimeout(function () {
        if (status.textContent === text)
          status.textContent = '';
      }, 4000);
    }

    const inputs = [0, 1, 2, 3].map(function (row) { return byId('RowValue' + row); });
    const grid = new Brelloc.Grid(model, inputs, clearFigure, note);

    function calculate() {
      performance.mark('calculate-start');
      const svg = Brelloc.Figure.build(model, { label: 'Flow net of the general data',
                                                isochrones: travelTimes.checked });
      plot.replaceChildren(caption, svg);
      Brelloc.Results.notePlot(plot, model);
      plot.hidden = false;
      performance.measure('calculate', 'calculate-start');
    }

    function report(error) {
      status.textContent = error ? String(error.message || error) : '';
    }

    const actions = {
      SpeedButtonCalc: function () { Brelloc.page.calculate(); },
      SpeedButtonPrint: function () { Brelloc.Report.print(byId('Report'), model); },
      SpeedButtonTex: function () { Brelloc.Downloads.savePicTeX(model); },
      SpeedButtonSvg: function () { Brelloc.Downloads.saveSvg(model); },
      SpeedButtonPng: function () { return Brelloc.Downloads.savePng(model); },
      SpeedButtonTikz: function () { Brelloc.Downloads.saveTikz(model); },
      SpeedButtonHelp: function () { Brelloc.Help.showProgram(byId('MessageBox'), model); },
      GeneralHelp: function () { Brelloc.Help.showGeneralData(byId('MessageBox'), model); },
      ResultsHelp: function () { Brelloc.Help.showResults(byId('MessageBox'), model); }
    };
    Object.keys(actions).forEach(function (id) {
      const button = byId(id);
      // As on the desktop, a click takes no focus: a value being typed stays
      // uncommitted and the outputs use the values committed last.
      button.addEventListener('mousedown', function (event) { event.preventDefault(); });
      button.addEventListener('click', function () {
        report(null);
        try {
          Promise.resolve(actions[id]()).catch(report);
        } catch (error) {
          report(error);
        }
      });
      button.disabled = false;
    });

    // The browser's own print command prints the report too, not a blank
    // page: it is filled for whatever prints.
    global.addEventListener('beforeprint', function () { Brelloc.Report.fill(byId('Report'), model); });

    inputs.forEach(function (input) { input.disabled = false; });
    byId('FigureAnnotate').disabled = false;
    travelTimes.disabled = false;
    porosity.disabled = false;
    inputs[0].focus();
    inputs[0].select();
    status.textContent = '';
    Brelloc.page = { model: model, grid: grid, calculate: calculate,
                     travelTimesChecked: travelTimesChecked, timesChanged: timesChanged };
    // The site block, and the values the page's address brings.
    if (Brelloc.Site)
      Brelloc.Site.attach(Brelloc.page);
    document.documentElement.dataset.ready = 'true';
    performance.mark('brelloc-interactive');

  }

  byId('Status').textContent = 'Loading the model\u2026';
  Brelloc.loadModel().then(start, function (error) {
    byId('Status').textContent = 'The model could not be loaded: ' + (error && error.message || error);
  });
})(window);
