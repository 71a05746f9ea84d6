// The WebAssembly model under node against the desktop program's own code:
// the same display texts, numbers, traces, help texts and PicTeX bytes.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const site = process.env.BRELLOC_WEB_SITE;
const drivers = process.env.BRELLOC_WEB_DRIVERS;
const exporter = process.env.BRELLOC_EXPORT;
const reference = process.env.BRELLOC_WEB_REFERENCE;
const nativeTable = process.env.BRELLOC_NUMBER_FORMAT_TABLE;
for (const [name, value] of Object.entries({ site, drivers, exporter, reference, nativeTable }))
  assert.ok(value, `${name} is not set`);

const createModule = require(path.join(site, 'brelloc-model.js'));
const { loadModel } = require(path.join(site, 'model.js'));

const run = (program, args) =>
  execFileSync(program, args, { maxBuffer: 64 << 20, stdio: ['ignore', 'pipe', 'pipe'] });

// Grid texts for H/L, N/k, Xmax/L and the number of squares.
const parameterSets = [
  ['0.2', '0.5', '3', '10'],           // start-up values
  ['0.4', '0.5', '3', '10'],
  ['0.37', '0.5', '3', '10'],
  ['0', '0.5', '3', '10'],             // no contour interval
  ['2', '0.5', '1', '10'],             // left drain outside the window
  ['50', '0.5', '3', '10'],
  ['1e300', '0.5', '3', '10'],         // display text of 300 digits
  ['0.2', '0', '3', '10'],             // no infiltration
  ['0.2', '10', '3', '10'],
  ['0.2', '0.5', '40', '20'],          // the largest net
  ['0.3', '0.4', '1', '2'],
  ['0.3', '0.4', '1.5', '7.9'],
  ['0,5', '0.25', '0.5', '21'],        // comma, window below its limit, squares above
  ['  0.35e1xyz', '-0.5', '', 'abc'],
  ['0.2004', '1e-300', '6', '-3'],
  ['0.1', '0.25', '12.5', '12'],
];

function commitAll(model, texts) {
  model.module._brelloc_reset();
  return texts.map((text, row) => model.commitRow(row, text));
}

function exporterArgs(texts) {
  const [hl, nk, xmax, squares] = texts;
  return ['--hl', hl, '--nk', nk, '--xmax', xmax, '--squares', squares];
}

function referenceArgs(texts) {
  return texts.flatMap((text, row) => ['set', String(row), text]);
}

// The probes of two results texts: the same points inside and outside the
// flow region, and the same values to rounding. The probe inverts the map by
// Newton steps on complex numbers, whose quotients and complex sines and
// cosines come from the C++ library: the desktop's (libstdc++ over glibc)
// and the WebAssembly build's (libc++ over musl) round them differently, so
// the last bits of a probe may differ. Everything before the probes is the
// same text.
// The two C++ libraries round sin, cos, acos and complex division apart in a
// last digit now and then, so numbers agree to a few units in the last place
// (results) or to 1e-12 (probes, found by Newton steps); keys, nulls and
// texts agree exactly.
// A number differs by at most tolerance times the larger of its magnitudes
// and floor.
function assertClose(x, y, where, tolerance, floor) {
  if (typeof x === 'object' && x !== null && y !== null) {
    assert.deepStrictEqual(Object.keys(x), Object.keys(y), where);
    for (const key of Object.keys(x))
      assertClose(x[key], y[key], `${where}.${key}`, tolerance, floor);
    return;
  }
  assert.strictEqual(typeof x, typeof y, where);
  if (typeof x === 'number')
    assert.ok(Math.abs(x - y) <= tolerance * Math.max(floor, Math.abs(x), Math.abs(y)),
      `${where}: ${x} against ${y}`);
  else
    assert.strictEqual(x, y, where);
}

const kResultsTolerance = 4 * Number.EPSILON;

function assertSameProbes(web, native, what) {
  const a = JSON.parse(web), b = JSON.parse(native);
  assert.ok(b.probes.some((probe) => probe !== null), `some probes of ${what} inside the flow region`);
  const probesA = a.probes, probesB = b.probes;
  delete a.probes;
  delete b.probes;
  assertClose(a, b, `results of ${what}`, kResultsTolerance, 0);
  assert.strictEqual(probesA.length, probesB.length);
  for (let k = 0; k < probesA.length; ++k) {
    assert.strictEqual(probesA[k] === null, probesB[k] === null, `probe ${k} of ${what} inside in both`);
    if (probesA[k] !== null)
      assertClose(probesA[k], probesB[k], `probe ${k} of ${what}`, 1e-12, 1);
  }
}

test('the WebAssembly model', async (t) => {
  const model = await loadModel(createModule);

  await t.test('PicTeX files are byte for byte the native exporter\'s', () => {
    for (const texts of parameterSets) {
      commitAll(model, texts);
      const web = Buffer.from(model.pictexBytes());
      const native = run(exporter, [...exporterArgs(texts), '--pictex', '-']);
      assert.ok(native.length > 500, `native file for ${texts}`);
      assert.ok(web.equals(native), `PicTeX of ${JSON.stringify(texts)}: ${web.length} bytes ` +
        `against the exporter's ${native.length}`);
    }
  });

  await t.test('a PicTeX file after a second commit of the same rows is the exporter\'s too', () => {
    // The second commit reads the display text back, as leaving a row again does.
    // (Display texts within the exporter's 40 characters: the exporter reads
    // no more, where the grid reads its own display text whole.)
    for (const texts of [['0.2004', '0.5004', '3.0006', '10'], ['0.0005', '0.0015', '2.9995', '2']]) {
      const shown = commitAll(model, texts);
      shown.forEach((text, row) => model.commitRow(row, text));
      const native = run(exporter, [...exporterArgs(shown), '--pictex', '-']);
      assert.ok(Buffer.from(model.pictexBytes()).equals(native), JSON.stringify(shown));
    }
  });

  await t.test('grid commits give the desktop grid\'s display texts', () => {
    const texts = ['abc', '  0.35e1xyz', '0,25', '-0.5', '', '0.5', '6', '1', '21', '7.9', ' 12abc',
      '+5', '99999999999', ' '.repeat(40) + '5', '0.2004', '1e999', 'nan', 'inf', '-inf', '0x1p4',
      '1e300', '4.', '.5', '1e-400', '\u00a05', '\u20ac3', 'x'.repeat(100), '3' + '0'.repeat(60)];
    for (let row = 0; row < 4; ++row) {
      const args = texts.flatMap((text) => ['set', String(row), text]);
      const native = run(reference, [...args, 'none']).toString().split('\n').slice(0, -1);
      model.module._brelloc_reset();
      const web = texts.map((text) => model.commitRow(row, text));
      assert.deepStrictEqual(web, native, `row ${row}`);
    }
  });

  await t.test('the start-up display texts', () => {
    model.module._brelloc_reset();
    assert.deepStrictEqual([0, 1, 2, 3].map((row) => model.rowText(row)),
      ['       0.200', '       0.500', '       3.000', '    10']);
  });

  await t.test('traces hold the native tracer\'s curves and segments', () => {
    for (const texts of parameterSets) {
      commitAll(model, texts);
      const trace = model.trace();
      const curves = [];
      const segments = { potential: 0, stream: 0 };
      let family = null;
      for (let i = 0; i < trace.length;) {
        if (trace[i] === 0) {
          curves.push(trace[i + 1]);
          for (let k = 0; k < 2 * trace[i + 1]; ++k)
            assert.ok(Number.isFinite(trace[i + 2 + k]) || k < 2, 'finite curve samples');
          i += 2 + 2 * trace[i + 1];
        } else if (trace[i] === 1) {
          family = trace[i + 1] === 0 ? 'potential' : 'stream';
          i += 2;
        } else {
          assert.strictEqual(trace[i], 2, `record kind at ${i}`);
          assert.ok(family, 'a segment before its family');
          ++segments[family];
          i += 5;
        }
      }
      const native = run(reference, [...referenceArgs(texts), 'counts']).toString()
        .split('\n').slice(texts.length).join('\n');
      assert.strictEqual(`curves ${curves.join(' ')}\npotential ${segments.potential}\n` +
        `stream ${segments.stream}\n`, native, JSON.stringify(texts));
    }
  });

  await t.test('results and probes are the exporter\'s JSON', () => {
    const points = [[0.5, 0], [0.5, -1], [0.1, 0.1], [2, -0.5], [-1, -0.2], [0.9, 0.05], [5, 5],
      [1, 0], [0, 0.2]];
    for (const texts of parameterSets) {
      commitAll(model, texts);
      const native = run(exporter, [...exporterArgs(texts), '--results', '-']).toString();
      assertClose(JSON.parse(model.resultsJson()), JSON.parse(native), JSON.stringify(texts), kResultsTolerance, 0);
      const probeArgs = points.flatMap(([x, y]) => ['--probe', `${x},${y}`]);
      const nativeProbes = run(exporter, [...exporterArgs(texts), '--results', '-', ...probeArgs]).toString();
      assertSameProbes(model.resultsJson(points), nativeProbes, JSON.stringify(texts));
    }
  });

  await t.test('the results block and the probe line carry the JSON\'s numbers', () => {
    commitAll(model, ['0.3', '0.4', '3', '10']);
    const json = JSON.parse(model.resultsJson([[0.5, -1], [5, 5]]));
    const three = (value) => value.toFixed(3);
    assert.deepStrictEqual(model.resultsTexts().slice(0, 4), [
      ['Divide x/L, y/L', three(json.divide.x), three(json.divide.y)],
      ['Stagnation x/L, y/L', three(json.stagnation_point.x), three(json.stagnation_point.y)],
      ['Water-table top x/L, y/L', three(json.water_table_top.x), three(json.water_table_top.y)],
      ['Infiltration left, right', three(json.infiltration_to_left_drain), three(json.infiltration_to_right_drain)],
    ]);
    const probe = json.probes[0];
    const q = Math.hypot(probe.specific_discharge.x, probe.specific_discharge.y);
    assert.strictEqual(model.probe(0.5, -1),
      `x/L 0.500  y/L -1.000  h/L ${three(probe.head)}  (h-y)/L ${three(probe.pressure_head)}  ` +
      `psi/kL ${three(probe.stream_function)}  q/k ${three(q)}`);
    assert.strictEqual(json.probes[1], null);
    assert.strictEqual(model.probe(5, 5), 'x/L 5.000  y/L 5.000  outside the flow region');
    // Where a quantity does not exist the block says so.
    commitAll(model, ['2', '0.5', '3', '10']);
    const none = model.resultsTexts();
    assert.deepStrictEqual(none.slice(0, 2).map((row) => row.slice(1)), [['none', ''], ['none', '']]);
  });

  // The window's block, the printed report and the browser edition give the
  // same words and numbers for the same values: the desktop's texts (the
  // window shows exactly these rows) against the browser's block and the
  // browser's report, and the report's lines against the block's values.
  await t.test('the window, the report and the browser print the same texts', () => {
    const sets = [
      ['0.2', '0.5', '3', '10'],        // start-up values
      ['0.3', '0.4', '3', '10'],
      ['2', '0.5', '3', '10'],          // no divide, no stagnation point: none
      ['0.2', '0', '3', '10'],          // no infiltration
      ['1e-9', '0.5', '3', '10'],       // stagnation point far out: exponent form
      ['1e-200', '1e100', '3', '10'],   // stagnation point too far out for a double
      ['0.3', '2', '3', '10'],          // outside the valid range
      ['0.2', '1', '3', '10'],          // at its edge
      ['1e308', '1e308', '3', '10'],
    ];
    const value = /^(-?\d{1,4}\.\d{3}|-?\d(\.\d\d)?e[+-]\d{2,3}|none|too far out|yes|no|)$/;
    for (const texts of sets) {
      const what = JSON.stringify(texts);
      commitAll(model, texts);
      const native = run(reference, [...referenceArgs(texts), 'texts']).toString().split('\n').slice(4, -1);
      const rows = native.slice(0, 7).map((line) => line.split('\t'));
      const validity = native[7].split('\t')[1];
      const reportLines = native.slice(8);
      assert.strictEqual(native[7].split('\t')[0], 'validity', what);

      // The browser's block is the window's.
      assert.deepStrictEqual(model.resultsTexts(), rows, what);
      assert.strictEqual(model.validityText(), validity, what);
      assert.strictEqual(validity === '', Number(texts[1]) < 1, what);
      for (const row of rows)
        for (const cell of row.slice(1))
          assert.match(cell, value, `${what}: ${row[0]}`);

      // The browser's report lists the desktop's lines, the results under
      // "Results" and the drains, then the sentence, under "Drains".
      const report = model.reportTexts();
      const results = report.indexOf('Results');
      assert.deepStrictEqual(report.slice(results + 1, results + 6), reportLines.slice(0, 5), what);
      const drains = report.indexOf('Drains');
      assert.ok(drains > results, what);
      assert.deepStrictEqual(report.slice(drains + 1, drains + 4), reportLines.slice(5), what);
      assert.strictEqual(report.slice(drains + 4).join(' '), validity, what);

      // The report's numbers and words are the block's.
      const point = (name, row) =>
        row[2] === '' ? `${name}: ${row[1]}` : `${name}: x/L = ${row[1]}, y/L = ${row[2]}`;
      assert.strictEqual(reportLines[0], point('Divide', rows[0]), what);
      assert.strictEqual(reportLines[1],
        rows[1][1] === 'none' ? 'Stagnation point: none' : `Stagnation point: x/L = ${rows[1][1]}`, what);
      assert.strictEqual(reportLines[2], point('Water-table top', rows[2]), what);
      assert.strictEqual(reportLines[3], `Left drain takes Q/kL = ${rows[3][1]}`, what);
      assert.strictEqual(reportLines[4], `Right drain takes Q/kL = ${rows[3][2]}`, what);
      assert.strictEqual(reportLines[5], point('Left drain\'s inner end', rows[4]), what);
      assert.strictEqual(reportLines[6], point('Right drain\'s inner end', rows[5]), what);
      assert.strictEqual(reportLines[7], `Valid range, N/k < 1: ${rows[6][1]}`, what);
    }
  });

  await t.test('help texts are the desktop\'s', () => {
    assert.strictEqual(model.programMessage(), run(reference, ['program']).toString());
    assert.strictEqual(model.generalDataMessage(), run(reference, ['general']).toString());
    assert.strictEqual(model.resultsMessage(), run(reference, ['results']).toString());
    assert.ok(model.programMessage().startsWith('Brelloc\n\nA Korvanne University Geotechnics Program.\n'));
  });

  await t.test('the report lines carry the committed values', () => {
    commitAll(model, ['0.37', '2', '3', '10']);
    const lines = model.reportTexts();
    assert.strictEqual(lines[0], 'Brelloc - Groundwater Divide');
    assert.ok(lines.includes('H/L =  0.370'), JSON.stringify(lines));
    assert.ok(lines.includes('N/k =  2.000'), JSON.stringify(lines));
    // The results block stands between the general data and the figure's
    // heading, where the page script takes it from.
    assert.strictEqual(lines[7], 'Results');
    assert.ok(lines[8].startsWith('Divide: '), lines[8]);
    assert.ok(lines[12].startsWith('Right drain takes '), lines[12]);
    assert.strictEqual(lines[13], 'Potential lines and stream lines');
  });
});

// Site values: the annotated figure in metres and the travel times in days
// and years, against the exporter given the same site values and porosity.

// The same text, but where two maths libraries round a last digit apart.
function sameButLastDigits(a, b) {
  const number = /-?\d+(?:\.\d+)?/g;
  if (a.replace(number, '#') !== b.replace(number, '#'))
    return false;
  const x = a.match(number) || [], y = b.match(number) || [];
  return x.every((value, k) => Math.abs(Number(value) - Number(y[k])) <= 0.011);
}

// A number written with four significant digits (as the site answers are)
// stands for value.
function assertFourDigits(text, value, where) {
  assert.match(text, /^-?\d[\d.]*(e[+-]\d+)?$/, where);
  const unit = value === 0 ? 0 : 10 ** (Math.floor(Math.log10(Math.abs(value))) - 3);
  assert.ok(Math.abs(Number(text) - value) <= 0.5 * unit * (1 + 1e-9), `${where}: ${text} against ${value}`);
}

// H, L, N, k and the porosity.
const siteCases = [
  ['2m', '20m', '1mm/d', '0.5m/d', '0.25'],      // all the recharge to the right drain
  ['1m', '10m', '0.2m/d', '1m/d', '0.3'],        // both drains take some
  ['0m', '10m', '1mm/d', '0.5m/d', '0.1'],       // H 0: infinite means
  ['3ft', '50ft', '300mm/yr', '1e-5m/s', '1'],   // other units
  ['1m', '10m', '1m/d', '0.5m/d', '0.25'],       // N/k 2: outside the valid range
];

function exporterSite([H, L, N, k]) {
  return ['--H', H, '--L', L, '--N', N, '--k', k];
}

test('site values in the browser edition', async (t) => {
  const model = await loadModel(createModule);
  const points = [[0.5, -0.5], [0.2, -0.05], [-0.3, -0.4], [1.5, -1]];

  await t.test('the annotated figure is the exporter\'s, in metres', () => {
    for (const texts of siteCases) {
      model.module._brelloc_reset();
      assert.strictEqual(model.siteSet(texts.slice(0, 4)), '', JSON.stringify(texts));
      const svg = model.figureSvg(800, { annotate: true, background: '#ffffff' });
      const native = run(exporter, [...exporterSite(texts), '--annotate', '--svg', '/dev/stdout']).toString();
      assert.match(svg, />x\/m</, JSON.stringify(texts));
      assert.ok(sameButLastDigits(svg, native), JSON.stringify(texts));
    }
    // Without site values the axes are in units of L again.
    model.siteSet(['', '', '', '']);
    const plain = model.figureSvg(800, { annotate: true, background: '#ffffff' });
    assert.doesNotMatch(plain, />x\/m</);
    assert.ok(sameButLastDigits(plain, run(exporter, [...exporterArgs(parameterSets[0]), '--annotate', '--svg', '/dev/stdout']).toString()));
  });

  await t.test('travel times in days and years are the exporter\'s', () => {
    for (const texts of siteCases) {
      const what = JSON.stringify(texts);
      model.module._brelloc_reset();
      model.siteSet(texts.slice(0, 4));
      assert.strictEqual(model.setPorosity(texts[4]), 'taken', what);
      const native = JSON.parse(run(exporter, [...exporterSite(texts), '--travel-times', '--porosity', texts[4],
        '--results', '-', ...points.flatMap(([x, y]) => ['--probe', `${x},${y}`])]).toString());

      // The window's "Travel days" rows: days, then years.
      const rows = model.travelDaysTexts();
      assert.deepStrictEqual(rows.map((row) => row[0]), ['Left median, mean d', 'Right median, mean d',
        'Left median, mean yr', 'Right median, mean yr'], what);
      ['left', 'right'].forEach((drain, k) => {
        const days = native.site[`travel_time_to_${drain}_drain_days`];
        for (const [row, perDay] of [[rows[k], 1], [rows[k + 2], 1 / 365.25]]) {
          if (days === null) {
            assert.deepStrictEqual(row.slice(1), ['none', ''], what);
            continue;
          }
          assertFourDigits(row[1], days.p50 * perDay, `${what} ${row[0]}`);
          if (days.mean === null)
            assert.strictEqual(row[2], 'infinite', what);
          else
            assertFourDigits(row[2], days.mean * perDay, `${what} ${row[0]}`);
        }
      });

      // The report's block as the exporter's report has it: in units of
      // n L/k, then in days and years.
      const three = (value) => value.toFixed(3);
      const lines = model.travelTimesReportLines();
      assert.strictEqual(lines.length, 4, what);
      assert.deepStrictEqual(lines.slice(0, 2), ['left', 'right'].map((drain) => {
        const d = native[`travel_time_to_${drain}_drain`];
        const name = drain === 'left' ? 'Left drain median, mean: ' : 'Right drain median, mean: ';
        return name + (d === null ? 'none' : `${three(d.p50)}, ${d.mean === null ? 'infinite' : three(d.mean)} n L/k`);
      }), what);
      ['left', 'right'].forEach((drain, k) => {
        const days = native.site[`travel_time_to_${drain}_drain_days`];
        const line = lines[2 + k], name = k === 0 ? 'Left drain' : 'Right drain';
        if (days === null) {
          assert.strictEqual(line, `${name} none`, what);
          return;
        }
        const match = line.match(new RegExp(`^${name} median (\\S+) d \\((\\S+) yr\\), ` +
                                            'mean (infinite|(\\S+) d \\((\\S+) yr\\))$'));
        assert.ok(match, `${what}: ${line}`);
        assertFourDigits(match[1], days.p50, `${what} ${line}`);
        assertFourDigits(match[2], days.p50 / 365.25, `${what} ${line}`);
        if (days.mean === null) {
          assert.strictEqual(match[3], 'infinite', what);
        } else {
          assertFourDigits(match[4], days.mean, `${what} ${line}`);
          assertFourDigits(match[5], days.mean / 365.25, `${what} ${line}`);
        }
      });

      // The probe's age and time to drain in days and years.
      points.forEach(([x, y], k) => {
        const plain = native.probes[k], days = native.site.probes[k];
        const reading = model.probeTravelTimes(x, y);
        if (plain === null) {
          assert.strictEqual(reading, '', `${what} probe ${k}`);
          return;
        }
        const time = '(infinite|none|(\\S+) d \\((\\S+) yr\\))';
        const match = reading.match(new RegExp(`^  age ${time}( from the water table| from the left drain)?  ` +
                                               `to drain ${time}( \\((left|right)\\))?$`));
        assert.ok(match, `${what} probe ${k}: ${reading}`);
        for (const [text, dayText, yearText, value] of [[match[1], match[2], match[3], days.age_days],
          [match[5], match[6], match[7], days.time_to_drain_days]]) {
          if (value === null) {
            assert.ok(text === 'infinite' || text === 'none', `${what} probe ${k}: ${reading}`);
          } else {
            assertFourDigits(dayText, value, `${what} probe ${k} days`);
            assertFourDigits(yearText, value / 365.25, `${what} probe ${k} years`);
          }
        }
        assert.strictEqual(match[4] || '', plain.source === 'water_table' ? ' from the water table'
          : plain.source === 'left_drain' ? ' from the left drain' : '', `${what} probe ${k}`);
        assert.strictEqual(match[9] || '', plain.drain || '', `${what} probe ${k}`);
      });
    }
  });

  await t.test('the porosity is read as the window reads it, and days need site values', () => {
    model.module._brelloc_reset();
    model.siteSet(siteCases[0].slice(0, 4));
    for (const [text, outcome] of [['0.25', 'taken'], [' 1 ', 'taken'], ['1e-3', 'taken'], ['', 'empty'],
      ['  ', 'empty'], ['0', 'refused'], ['1.5', 'refused'], ['-0.2', 'refused'], ['0,3', 'refused'],
      ['abc', 'refused'], ['nan', 'refused']]) {
      assert.strictEqual(model.setPorosity(text), outcome, JSON.stringify(text));
      assert.strictEqual(model.travelDaysTexts().length, outcome === 'taken' ? 4 : 0, JSON.stringify(text));
      assert.strictEqual(model.porosity(), outcome === 'taken' ? Number(text) : null, JSON.stringify(text));
      assert.strictEqual(model.probeTravelTimes(0.5, -0.5).endsWith('n L/k'), outcome !== 'taken', JSON.stringify(text));
    }
    // A porosity without site values leaves the times in units of n L/k.
    model.setPorosity('0.25');
    model.siteSet(['', '', '', '']);
    assert.deepStrictEqual(model.travelDaysTexts(), []);
    assert.match(model.probeTravelTimes(0.5, -0.5), /  n L\/k$/);
  });
});

test('the number formatter gives the native texts for a large table of values', () => {
  const native = run(nativeTable, []).toString();
  const web = run(process.execPath, [path.join(drivers, 'number-format-table.js')]).toString();
  assert.match(native, /^values \d{6}\n/);
  const nativeLines = native.split('\n');
  const webLines = web.split('\n');
  assert.strictEqual(webLines.length, nativeLines.length);
  for (let i = 0; i < nativeLines.length; ++i)
    assert.strictEqual(webLines[i], nativeLines[i], `line ${i}`);
});
