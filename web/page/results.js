// The results block: the engineering numbers of the committed values, and
// the probe line that follows the pointer over the figure.
(function (global) {
  'use strict';

  // The rows as the desktop's pages have them (ratios, then drains; with
  // travelTimes, each drain's median and mean travel time, and with site
  // values and a porosity the same in days and in years last), and the
  // sentence outside the valid range in the note under the table.
  function show(table, note, model, travelTimes) {
    const body = table.tBodies[0];
    body.replaceChildren();
    const add = function (cells) {
      const row = body.insertRow();
      const name = document.createElement('th');
      name.scope = 'row';
      name.textContent = cells[0];
      row.appendChild(name);
      row.insertCell().textContent = cells[1];
      row.insertCell().textContent = cells[2];
    };
    model.resultsTexts().forEach(add);
    if (travelTimes) {
      model.travelTimesTexts().forEach(add);
      model.travelDaysTexts().forEach(add);
    }
    const validity = model.validityText();
    note.textContent = validity;
    note.hidden = validity === '';
  }

  // The same sentence over the drawn figure, in the lower half that the net
  // leaves free outside the valid range.
  function notePlot(plot, model) {
    const validity = model.validityText();
    if (validity === '')
      return;
    const note = document.createElement('p');
    note.className = 'plot-note';
    note.id = 'PlotNote';
    note.setAttribute('role', 'note');
    note.textContent = validity;
    plot.appendChild(note);
  }

  // Follows the pointer over the figure, at most once a frame.
  // travelTimes() says whether the reading adds the age and time to drain.
  function attachProbe(plot, line, model, travelTimes) {
    let pending = null;
    function update() {
      const event = pending;
      pending = null;
      const svg = plot.querySelector('svg');
      if (!event || !svg)
        return;
      const point = global.Brelloc.Figure.modelPoint(svg, event.clientX, event.clientY, model.xmax());
      if (!point)
        return;
      let text = model.probe(point.x, point.y);
      if (travelTimes && travelTimes())
        text += model.probeTravelTimes(point.x, point.y);
      line.textContent = text;
      // The exact point probed, for whoever wants more than three decimals.
      line.dataset.x = String(point.x);
      line.dataset.y = String(point.y);
    }
    plot.addEventListener('pointermove', function (event) {
      if (!pending)
        global.requestAnimationFrame(update);
      pending = event;
    });
    plot.addEventListener('pointerleave', function () {
      pending = null;
      clear(line);
    });
  }

  function clear(line) {
    line.textContent = '';
    delete line.dataset.x;
    delete line.dataset.y;
  }

  const Brelloc = global.Brelloc = global.Brelloc || {};
  Brelloc.Results = { show: show, notePlot: notePlot, attachProbe: attachProbe, clearProbe: clear };
})(window);
