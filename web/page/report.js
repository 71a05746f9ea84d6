// The one-page report for the browser's print dialog: the desktop report's
// lines (title, page number, credit, notice, the general data, the results,
// the heading of the figure), the figure without its background, and the
// drains below it. With "Travel times" checked, as the window prints it:
// the isochrones on the figure and each drain's travel times below.
(function (global) {
  'use strict';

  function paragraph(tag, text, className) {
    const node = document.createElement(tag);
    node.textContent = text;
    if (className)
      node.className = className;
    return node;
  }

  // A heading with its lines below it.
  function section(heading, lines) {
    const node = document.createElement('div');
    node.appendChild(paragraph('h2', heading));
    node.appendChild(paragraph('p', lines.join('\n'), 'report-data'));
    return node;
  }

  // The general data and the results side by side, as on the desktop's page.
  function columns(left, right) {
    const node = document.createElement('div');
    node.className = 'report-columns';
    node.appendChild(left);
    node.appendChild(right);
    return node;
  }

  // A block below the figure: its heading, then each line as a paragraph
  // of its own (a long one wraps).
  function block(heading, lines) {
    const node = document.createElement('div');
    node.className = 'report-block';
    node.appendChild(paragraph('h2', heading));
    lines.forEach(function (line) { node.appendChild(paragraph('p', line)); });
    return node;
  }

  function fill(report, model) {
    const lines = model.reportTexts();
    const box = document.getElementById('TravelTimes');
    const travelTimes = !!(box && box.checked);
    // Title, page, credit, notice, "General Data", H/L, N/k, "Results" and
    // its five lines, heading of the figure; the figure's own labels follow,
    // then the blocks below the figure ("Drains" and its lines).
    const title = document.createElement('div');
    title.className = 'report-title';
    title.appendChild(paragraph('h1', lines[0]));
    title.appendChild(paragraph('span', lines[1]));
    report.replaceChildren(
      title,
      paragraph('p', lines[2]),
      paragraph('p', lines[3], 'report-notice'),
      columns(section(lines[4], lines.slice(5, 7)), section(lines[7], lines.slice(8, 13))),
      paragraph('h2', lines[13]),
      global.Brelloc.Figure.build(model, { background: false, label: 'Flow net',
                                           isochrones: travelTimes }),
      block(lines[16], lines.slice(17)));
    if (travelTimes) {
      const times = block('Travel times', model.travelTimesReportLines());
      times.classList.add('report-times');
      report.appendChild(times);
    }
  }

  function print(report, model) {
    fill(report, model);
    global.print();
  }

  const Brelloc = global.Brelloc = global.Brelloc || {};
  Brelloc.Report = { fill: fill, print: print };
})(window);
