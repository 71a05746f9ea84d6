// The flow model compiled to WebAssembly, behind plain functions. The page
// and the node tests both go through this file.
(function (global) {
  'use strict';

  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  function Model(module) {
    this.module = module;
    module._brelloc_reset();
  }

  // Bytes of the model's last returned text, copied out of its memory.
  Model.prototype.lastTextBytes = function (pointer) {
    const length = this.module._brelloc_text_length();
    return this.module.HEAPU8.slice(pointer, pointer + length);
  };

  Model.prototype.lastText = function (pointer) {
    return decoder.decode(this.lastTextBytes(pointer));
  };

  // Commits a grid row's text exactly as the desktop grid does; returns the
  // row's display text.
  Model.prototype.commitRow = function (row, text) {
    const bytes = encoder.encode(text);
    const m = this.module;
    const pointer = m._malloc(bytes.length + 1);
    try {
      m.HEAPU8.set(bytes, pointer);
      return this.lastText(m._brelloc_commit_row(row, pointer, bytes.length));
    } finally {
      m._free(pointer);
    }
  };

  // The note the window shows for committing this text ("" when it is
  // taken as typed): the exporter's warning sentence.
  Model.prototype.readingNote = function (row, text) {
    const bytes = encoder.encode(text);
    const m = this.module;
    const pointer = m._malloc(bytes.length + 1);
    try {
      m.HEAPU8.set(bytes, pointer);
      return this.lastText(m._brelloc_reading_note(row, pointer, bytes.length));
    } finally {
      m._free(pointer);
    }
  };

  Model.prototype.rowText = function (row) {
    return this.lastText(this.module._brelloc_row_text(row));
  };

  Model.prototype.xmax = function () {
    return this.module._brelloc_xmax();
  };

  // The traced net of the committed values as a list of records (see
  // brelloc_trace): a copy, valid after later calls.
  Model.prototype.trace = function () {
    const m = this.module;
    const count = m._brelloc_trace();
    const start = m._brelloc_trace_data() / 8;
    return m.HEAPF64.slice(start, start + count);
  };

  // The figure of the committed values as the exporter's SVG text: size
  // pixels square, options.markDivide, options.annotate, options.isochrones
  // (the lines of equal age) and options.background, "#rrggbb" or none.
  Model.prototype.figureSvg = function (size, options) {
    options = options || {};
    const background = options.background ? parseInt(options.background.slice(1), 16) : -1;
    return this.lastText(this.module._brelloc_figure_svg(size, options.markDivide ? 1 : 0,
                                                         options.annotate ? 1 : 0, background,
                                                         options.isochrones ? 1 : 0));
  };

  // The TikZ figure of the committed values, as bytes; options.isochrones
  // adds the lines of equal age.
  Model.prototype.tikzBytes = function (options) {
    return this.lastTextBytes(this.module._brelloc_tikz(options && options.isochrones ? 1 : 0));
  };

  // The PicTeX file of the committed values, as bytes.
  Model.prototype.pictexBytes = function () {
    return this.lastTextBytes(this.module._brelloc_pictex());
  };

  Model.prototype.programMessage = function () {
    return this.lastText(this.module._brelloc_program_message());
  };

  Model.prototype.generalDataMessage = function () {
    return this.lastText(this.module._brelloc_general_data_message());
  };

  Model.prototype.resultsMessage = function () {
    return this.lastText(this.module._brelloc_results_message());
  };

  // The printed report's text lines, in the order the desktop prints them.
  Model.prototype.reportTexts = function () {
    return this.lastText(this.module._brelloc_report_texts()).split('\n').slice(0, -1);
  };

  // The results of the committed values as the exporter's JSON; points, a
  // list of [x, y], adds a probe at each.
  Model.prototype.resultsJson = function (points) {
    const m = this.module;
    points = points || [];
    const pointer = m._malloc(16 * points.length + 8);
    try {
      points.forEach(function (point, k) {
        m.HEAPF64[pointer / 8 + 2 * k] = point[0];
        m.HEAPF64[pointer / 8 + 2 * k + 1] = point[1];
      });
      return this.lastText(m._brelloc_results_json(pointer, points.length));
    } finally {
      m._free(pointer);
    }
  };

  // The results block as the desktop window shows it: [label, first value,
  // second value] rows, the ratios and then the drains.
  Model.prototype.resultsTexts = function () {
    return this.lastText(this.module._brelloc_results_texts()).split('\n').slice(0, -1)
      .map(function (line) { return line.split('\t'); });
  };

  // The sentence outside the closed form's valid range, or "".
  Model.prototype.validityText = function () {
    return this.lastText(this.module._brelloc_validity_text());
  };

  // The flow at a model point as one line, or "outside the flow region".
  Model.prototype.probe = function (x, y) {
    return this.lastText(this.module._brelloc_probe(x, y));
  };

  // Travel times. The results' rows: [name, median, mean] per drain, in
  // units of n L/k ("none", "infinite" as the window shows them).
  Model.prototype.travelTimesTexts = function () {
    return this.lastText(this.module._brelloc_travel_times_texts()).split('\n').slice(0, -1)
      .map(function (line) { return line.split('\t'); });
  };

  // What the probe adds at a model point: age and time to drain ('' outside).
  Model.prototype.probeTravelTimes = function (x, y) {
    return this.lastText(this.module._brelloc_probe_travel_times(x, y));
  };

  // The effective porosity as typed beside the box, read as the window reads
  // it: 'taken', 'empty' or 'refused' (the last two leave none). With site
  // values and a porosity the times are in days and years.
  Model.prototype.setPorosity = function (text) {
    const m = this.module;
    const code = withText(this, text, function (pointer, length) {
      return m._brelloc_porosity_set(pointer, length);
    });
    return code === 1 ? 'taken' : code === 0 ? 'empty' : 'refused';
  };

  // The porosity taken, or null.
  Model.prototype.porosity = function () {
    const n = this.module._brelloc_porosity();
    return n > 0 ? n : null;
  };

  // The window's "Travel days" rows: [label, median, mean], days then
  // years; none without site values and a porosity.
  Model.prototype.travelDaysTexts = function () {
    return this.lastText(this.module._brelloc_travel_days_texts()).split('\n').slice(0, -1)
      .map(function (line) { return line.split('\t'); });
  };

  // The lines of the printed report's "Travel times" block.
  Model.prototype.travelTimesReportLines = function () {
    return this.lastText(this.module._brelloc_travel_times_report_lines()).split('\n').slice(0, -1);
  };

  // The lines of equal age: { lines: [{ level, points: [[x, y], ...] }],
  // levels: [...] }.
  Model.prototype.isochrones = function () {
    const m = this.module;
    const count = m._brelloc_isochrones();
    const start = m._brelloc_isochrones_data() / 8;
    const data = m.HEAPF64.slice(start, start + count);
    const lines = [];
    let i = 1;
    for (let k = 0; k < data[0]; ++k) {
      const level = data[i];
      const n = data[i + 1];
      const points = [];
      for (let p = 0; p < n; ++p)
        points.push([data[i + 2 + 2 * p], data[i + 3 + 2 * p]]);
      lines.push({ level: level, points: points });
      i += 2 + 2 * n;
    }
    return { lines: lines, levels: Array.from(data.slice(i)) };
  };

  // Calls call(pointer, length) with text in the model's memory (UTF-8).
  function withText(model, text, call) {
    const m = model.module;
    const bytes = encoder.encode(text);
    const pointer = m._malloc(bytes.length + 1);
    try {
      m.HEAPU8.set(bytes, pointer);
      return call(pointer, bytes.length);
    } finally {
      m._free(pointer);
    }
  }

  // Site values (the site block of the page): H, L, N and k as typed with
  // their units; all four empty for none. Returns '' when taken, else the
  // sentence why not.
  Model.prototype.siteSet = function (texts) {
    const model = this;
    return withText(this, texts.join('\n'), function (pointer, length) {
      return model.lastText(model.module._brelloc_site_set(pointer, length));
    });
  };
  Model.prototype.siteInUse = function () { return this.module._brelloc_site_in_use() === 1; };
  // The answers in site units: [label, value] rows.
  Model.prototype.siteAnswers = function () {
    return this.lastText(this.module._brelloc_site_answers()).split('\n').slice(0, -1)
      .map(function (line) { return line.split('\t'); });
  };
  Model.prototype.siteReportLines = function () {
    return this.lastText(this.module._brelloc_site_report_lines()).split('\n').slice(0, -1);
  };
  Model.prototype.siteProbe = function (x, y) {
    return this.lastText(this.module._brelloc_site_probe(x, y));
  };
  // A typed probe, as {x, y} in units of L, or null.
  Model.prototype.readProbe = function (text) {
    const m = this.module;
    const at = withText(this, text, function (pointer, length) {
      return m._brelloc_read_probe(pointer, length);
    });
    return at ? { x: m.HEAPF64[at / 8], y: m.HEAPF64[at / 8 + 1] } : null;
  };
  Model.prototype.rowValue = function (row) { return this.module._brelloc_row_value(row); };

  // Resolves to a Model once the WebAssembly module is ready.
  function loadModel(factory) {
    return (factory || global.createBrellocModel)().then(function (module) {
      return new Model(module);
    });
  }

  const Brelloc = global.Brelloc = global.Brelloc || {};
  Brelloc.loadModel = loadModel;
  Brelloc.Model = Model;
  if (typeof module !== 'undefined' && module.exports)
    module.exports = { loadModel: loadModel, Model: Model };
})(typeof window !== 'undefined' ? window : globalThis);
