// The flow-net figure: the exporter's own SVG, written by the model's C++
// figure writer (one path per line, grouped by family), placed in the page.
// The page lays it out as the desktop's screen plot: the model origin at the
// square's centre, the window |x|, |y| <= Xmax/L over the central 80 %.
(function (global) {
  'use strict';

  // Pixels of the square the writer lays out, about the size the page shows
  // it at, so that its lines (0.75 pt) and labels (8 pt) keep their size
  // there; the page scales it with the window.
  const SIDE = 400;

  function colour(name, fallback) {
    const value = getComputedStyle(document.documentElement).getPropertyValue(name).trim();
    return /^#[0-9a-fA-F]{6}$/.test(value) ? value : fallback;
  }

  // The whole figure as an element of the page. options.background false
  // leaves out the aqua square (the printed report has none); options.size
  // keeps the width and height of a file of its own; options.annotate adds
  // the frame, ticks, title and legend, options.isochrones the lines of equal
  // age with their legend (group "isochrones").
  function build(model, options) {
    options = options || {};
    const text = model.figureSvg(options.size || SIDE, {
      annotate: options.annotate,
      markDivide: options.markDivide,
      isochrones: options.isochrones,
      background: options.background === false ? null : colour('--plot', '#00ffff')
    });
    const parsed = new DOMParser().parseFromString(text, 'image/svg+xml').documentElement;
    const svg = document.importNode(parsed, true);
    if (!options.size) {
      svg.removeAttribute('width');
      svg.removeAttribute('height');
    }
    svg.setAttribute('role', 'img');
    if (options.label)
      svg.setAttribute('aria-label', options.label);
    return svg;
  }

  // The model point under a position of the page (client coordinates) over
  // a figure built by build(), by the writer's mapping.
  function modelPoint(svg, clientX, clientY, xmax) {
    const matrix = svg.getScreenCTM();
    if (!matrix)
      return null;
    const at = new DOMPoint(clientX, clientY).matrixTransform(matrix.inverse());
    const side = svg.viewBox.baseVal.width;
    const half = Math.floor(side / 2);
    const scale = side * 0.4 / xmax;
    return { x: (at.x - half) / scale, y: (half - at.y) / scale };
  }

  const Brelloc = global.Brelloc = global.Brelloc || {};
  Brelloc.Figure = { build: build, modelPoint: modelPoint, SIDE: SIDE };
})(window);
