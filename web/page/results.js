// The results block: the engineering numbers of the committed values, and
// the probe line that follows the pointer over the figure.
(function (global) {
  'use strict';

  // With travelTimes, each drain's median and mean travel time follow.
  function show(table, model, travelTimes) {
    const body = table.tBodies[0];
    body.replaceChildren();
    const add = function (name, value) {
      const row = body.insertRow();
      const header = document.createElement('th');
      header.scope = 'row';
      header.textContent = name;
      row.appendChild(header);
      row.insertCell().textContent = value;
    };
    model.resultsTexts().forEach(function (pair) { add(pair[0], pair[1]); });
    if (travelTimes) {
      model.travelTimesTexts().forEach(function (row) {
        const drain = row[0].replace(/ median, mean$/, '');
        add(drain + ' median, n L/k', row[1]);
        add(drain + ' mean, n L/k', row[2] || row[1]);
      });
    }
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
  Brelloc.Results = { show: show, attachProbe: attachProbe, clearProbe: clear };
})(window);
