// The site block: H, L, N and k with their units in, the answers in metres
// and m³/day per metre out, a typed probe with its dot on the figure, and
// the values kept in the page's address so that a link reproduces a case:
// ?H=2m&L=20m&N=1mm/d&k=0.5m/d&xmax=3&squares=10, or ?hl=0.1&nk=0.002&...
// While site values are in use the grid's H/L and N/k rows show the ratios
// they give and are never committed, so the ratios keep their full precision.
(function (global) {
  'use strict';

  const Brelloc = global.Brelloc = global.Brelloc || {};
  const Model = Brelloc.Model;
  const NAMES = ['H', 'L', 'N', 'k'];
  const UNITS = [
    ['m', 'cm', 'mm', 'ft', 'in'],
    ['m', 'cm', 'mm', 'ft', 'in'],
    ['m/day', 'm/d', 'm/s', 'cm/s', 'mm/day', 'mm/d', 'mm/yr', 'ft/day', 'ft/d', 'in/yr'],
    ['m/day', 'm/d', 'm/s', 'cm/s', 'mm/day', 'mm/d', 'mm/yr', 'ft/day', 'ft/d', 'in/yr']
  ];
  const DEFAULT_UNITS = ['m', 'm', 'm/d', 'm/d'];
  const HINTS = ['2', '10', '0.25', '0.5'];
  const NOTE_MILLISECONDS = 4000;

  function make(tag, attributes, text) {
    const node = document.createElement(tag);
    Object.keys(attributes || {}).forEach(function (key) { node.setAttribute(key, attributes[key]); });
    if (text)
      node.textContent = text;
    return node;
  }

  function Site(page) {
    const site = this;
    this.page = page;
    this.model = page.model;
    this.grid = page.grid;
    const byId = function (id) { return document.getElementById(id); };
    this.porosity = byId('Porosity');

    // The "Site" box in the general data's header.
    const check = make('label', { class: 'site-check' });
    this.check = make('input', { type: 'checkbox', id: 'SiteCheck' });
    check.append(this.check, ' Site');
    byId('GeneralPanel').insertBefore(check, byId('GeneralHelp'));

    // The block, below the grid and the results.
    this.block = make('section', { class: 'site', id: 'SiteBlock', 'aria-labelledby': 'SiteLabel' });
    this.block.hidden = true;
    const header = make('div', { class: 'general-panel' });
    header.appendChild(make('h2', { id: 'SiteLabel' }, 'Site'));
    const inputs = make('table', { class: 'grid site-inputs' });
    const body = inputs.createTBody();
    this.values = [];
    this.units = [];
    NAMES.forEach(function (name, k) {
      const row = body.insertRow();
      row.appendChild(make('th', { scope: 'row', id: 'SiteLabel' + name }, name));
      const value = make('input', { type: 'text', id: 'Site' + name, placeholder: HINTS[k],
                                    spellcheck: 'false', autocomplete: 'off',
                                    'aria-labelledby': 'SiteLabel' + name });
      const unit = make('select', { id: 'Site' + name + 'Unit', 'aria-label': name + ' unit' });
      UNITS[k].forEach(function (u) { unit.appendChild(make('option', { value: u }, u)); });
      unit.value = DEFAULT_UNITS[k];
      row.insertCell().appendChild(value);
      row.insertCell().appendChild(unit);
      [value, unit].forEach(function (field) {
        field.addEventListener('change', function () { site.apply(); });
      });
      value.addEventListener('keydown', function (event) {
        if (event.key === 'Enter')
          site.apply();
      });
      site.values.push(value);
      site.units.push(unit);
    });
    const probeLine = make('p', { class: 'site-probe' });
    const probeLabel = make('label', { for: 'SiteProbe' }, 'Probe x, y ');
    this.probeField = make('input', { type: 'text', id: 'SiteProbe', placeholder: '0.5, -0.25',
                                      spellcheck: 'false', autocomplete: 'off' });
    this.probeField.addEventListener('change', function () { site.readProbe(); });
    this.probeField.addEventListener('keydown', function (event) {
      if (event.key === 'Enter')
        site.readProbe();
    });
    probeLine.append(probeLabel, this.probeField);
    this.probeReading = make('p', { class: 'site-probe-reading', id: 'SiteProbeReading',
                                    role: 'status' });
    this.answers = make('table', { class: 'grid site-answers', id: 'SiteAnswers',
                                   'aria-label': 'Answers in site units' });
    this.answers.createTBody();
    const left = make('div', { class: 'site-left' });
    left.append(inputs, probeLine);
    const columns = make('div', { class: 'site-body' });
    columns.append(left, this.answers);
    this.block.append(header, columns, this.probeReading);
    document.querySelector('.window .tables').after(this.block);

    this.check.addEventListener('change', function () {
      site.block.hidden = !site.check.checked;
      if (!site.check.checked) {
        site.values.forEach(function (value) { value.value = ''; });
        site.probeField.value = '';
        site.apply();
        site.readProbe();
      }
    });

    // The ratio rows are never committed while the site gives them.
    const grid = this.grid;
    const leave = grid.leave;
    grid.leave = function (row) {
      if (site.model.siteInUse() && row < 2) {
        this.open = false;
        return false;
      }
      return leave.call(this, row);
    };
    // After every commit: the answers, the typed probe and the address.
    const onCommit = grid.onCommit;
    grid.onCommit = function () {
      if (onCommit)
        onCommit();
      site.refresh();
    };
    // The pointer's reading in metres and kPa while site values are in use.
    const probe = Model.prototype.probe;
    this.model.probe = function (x, y) {
      return this.siteInUse() ? this.siteProbe(x, y) : probe.call(this, x, y);
    };
    // The box or the porosity changed: the typed probe's reading follows,
    // and the address keeps the porosity.
    const timesChanged = page.timesChanged;
    page.timesChanged = function () {
      timesChanged();
      site.showProbe();
      site.keepInAddress();
    };
    // The typed probe's dot on every figure drawn.
    const calculate = page.calculate;
    page.calculate = function () {
      calculate();
      site.drawDot();
    };
    // The printed report adds the "Site" block below the figure.
    const fill = Brelloc.Report.fill;
    Brelloc.Report.fill = function (report, model) {
      fill(report, model);
      const lines = model.siteReportLines();
      if (!lines.length)
        return;
      // As the report's other blocks below the figure: a heading, then a
      // paragraph a line; before the travel times, as the window prints them.
      const block = make('div', { class: 'report-block report-site' });
      block.appendChild(make('h2', {}, 'Site'));
      lines.forEach(function (line) { block.appendChild(make('p', {}, line)); });
      report.insertBefore(block, report.querySelector('.report-times'));
    };

    this.load();
  }

  // The field's text with its unit: a unit typed with the number wins over
  // the chooser's; a number alone ends in a digit or its point.
  Site.prototype.fieldText = function (k) {
    const text = this.values[k].value.trim();
    return /[0-9.]$/.test(text) ? text + ' ' + this.units[k].value : text;
  };

  Site.prototype.note = function (text) {
    const status = document.getElementById('Status');
    status.textContent = text;
    clearTimeout(this.noteTimer);
    this.noteTimer = setTimeout(function () {
      if (status.textContent === text)
        status.textContent = '';
    }, NOTE_MILLISECONDS);
  };

  // Reads the four fields: all empty, no site values; all four read, they
  // are in use; one refused keeps its text, is noted, and the values last
  // accepted stay.
  Site.prototype.apply = function () {
    const site = this;
    const empty = this.values.map(function (value) { return value.value.trim() === ''; });
    if (empty.some(Boolean) && !empty.every(Boolean))
      return; // still being filled in
    const texts = empty.every(Boolean) ? ['', '', '', '']
      : [0, 1, 2, 3].map(function (k) { return site.fieldText(k); });
    const error = this.model.siteSet(texts);
    if (error) {
      this.note(error);
      return;
    }
    const inUse = this.model.siteInUse();
    this.probeField.placeholder = inUse ? '10m, -5m' : '0.5, -0.25';
    this.grid.open = false; // the row being typed into is shown anew
    this.grid.showGeneralData();
    this.readProbe();
  };

  // The site's part of the page after every change of the values.
  Site.prototype.refresh = function () {
    const inUse = this.model.siteInUse();
    const grid = this.grid;
    [0, 1].forEach(function (row) {
      grid.inputs[row].readOnly = inUse;
      grid.inputs[row].classList.toggle('derived', inUse);
      grid.inputs[row].title = inUse ? 'Given by the site values' : '';
    });
    const body = this.answers.tBodies[0];
    body.replaceChildren();
    this.model.siteAnswers().forEach(function (pair) {
      const row = body.insertRow();
      row.appendChild(make('th', { scope: 'row' }, pair[0]));
      row.insertCell().textContent = pair[1];
    });
    this.showProbe();
    this.keepInAddress();
  };

  Site.prototype.readProbe = function () {
    const text = this.probeField.value.trim();
    this.point = null;
    if (text) {
      this.point = this.model.readProbe(text);
      if (!this.point)
        this.note('Probe "' + text + '": give x, y ' + (this.model.siteInUse()
          ? 'in metres (or with a unit of m, cm, mm, ft, in), such as 10, -5'
          : 'in units of L, such as 0.5, -0.25'));
    }
    this.showProbe();
    this.drawDot();
  };

  // With "Travel times" checked the reading adds the age and the time to
  // drain (in days and years with a porosity), as the pointer's does.
  Site.prototype.showProbe = function () {
    const p = this.point;
    let text = p ? this.model.probe(p.x, p.y) : '';
    if (p && this.page.travelTimesChecked())
      text += this.model.probeTravelTimes(p.x, p.y);
    this.probeReading.textContent = text;
  };

  // A red dot at the typed point on the figure shown.
  Site.prototype.drawDot = function () {
    const svg = document.querySelector('#Plot svg');
    if (!svg)
      return;
    const old = svg.querySelector('[data-part="typed-probe"]');
    if (old)
      old.remove();
    if (!this.point || this.block.hidden)
      return;
    // The figure's own user units: the model origin at the middle.
    const side = svg.viewBox.baseVal.width || Brelloc.Figure.SIDE;
    const half = Math.floor(side / 2);
    const scale = side * 0.4 / this.model.xmax();
    const dot = document.createElementNS('http://www.w3.org/2000/svg', 'circle');
    dot.setAttribute('cx', String(half + scale * this.point.x));
    dot.setAttribute('cy', String(half - scale * this.point.y));
    dot.setAttribute('r', String(side / 60));
    dot.setAttribute('fill', '#ff0000');
    dot.setAttribute('data-part', 'typed-probe');
    svg.appendChild(dot);
  };

  // The values in the address, so that a link reproduces the case.
  Site.prototype.keepInAddress = function () {
    const model = this.model;
    const site = this;
    const pairs = [];
    if (model.siteInUse()) {
      NAMES.forEach(function (name, k) {
        pairs.push([name, site.fieldText(k).replace(/\s+/g, '')]);
      });
      // The porosity, which turns the travel times into days, with them.
      if (model.porosity() !== null)
        pairs.push(['porosity', String(model.porosity())]);
    } else {
      pairs.push(['hl', String(model.rowValue(0))], ['nk', String(model.rowValue(1))]);
    }
    pairs.push(['xmax', String(model.rowValue(2))], ['squares', String(model.rowValue(3))]);
    const query = '?' + pairs.map(function (pair) {
      return pair[0] + '=' + encodeURIComponent(pair[1]).replace(/%2F/g, '/');
    }).join('&');
    if (global.location.search !== query) {
      try {
        global.history.replaceState(null, '', query);
      } catch (error) {
        // A page whose address cannot change keeps working without it.
      }
    }
  };

  // The values of the page's address, when it brings any.
  Site.prototype.load = function () {
    const params = new URLSearchParams(global.location.search);
    const model = this.model;
    [['xmax', 2], ['squares', 3], ['hl', 0], ['nk', 1]].forEach(function (pair) {
      if (params.has(pair[0]))
        model.commitRow(pair[1], params.get(pair[0]));
    });
    const siteTexts = NAMES.map(function (name) { return params.get(name); });
    if (params.has('porosity')) {
      this.porosity.value = params.get('porosity');
      model.setPorosity(this.porosity.value.trim());
    }
    if (siteTexts.every(function (text) { return text !== null; })) {
      this.check.checked = true;
      this.block.hidden = false;
      const site = this;
      siteTexts.forEach(function (text, k) { site.values[k].value = text; });
      this.apply();
    } else {
      this.grid.showGeneralData();
    }
  };

  Brelloc.Site = {
    attach: function (page) { return new Site(page); }
  };
})(window);
