"""The browser edition's page in headless Chromium, driven as a user drives it.

Every test loads the built page from the disk (file://), as a user opens the
folder; one serves it over http as well. The desktop program's own code
(web-reference, brelloc-export) gives what the page must show and write.
"""

import base64
import functools
import http.server
import json
import math
import os
import shutil
import re
import struct
import subprocess
import tempfile
import threading
import time
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.select import Select

SITE = Path(os.environ["BRELLOC_WEB_SITE"])
EXPORTER = os.environ["BRELLOC_EXPORT"]
REFERENCE = os.environ["BRELLOC_WEB_REFERENCE"]
CHROMIUM = os.environ.get("BRELLOC_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("BRELLOC_CHROMEDRIVER", "/usr/bin/chromedriver")

LABELS = ["H/L", "N/k", "Xmax/L", "Number of squares"]
START_TEXTS = ["       0.200", "       0.500", "       3.000", "    10"]
BUTTONS = {
    "SpeedButtonCalc": "Calculate",
    "SpeedButtonPrint": "Print Output",
    "SpeedButtonTex": "Make PicTeX file",
    "SpeedButtonSvg": "Save the figure as SVG",
    "SpeedButtonPng": "Save the figure as PNG",
    "SpeedButtonTikz": "Save the figure as TikZ for LaTeX",
    "SpeedButtonHelp": "Help",
    "GeneralHelp": "Help",
    "ResultsHelp": "Help",
}


def reference(*args):
    return subprocess.run([REFERENCE, *args], check=True, capture_output=True).stdout


def native_counts(texts):
    """Segments of each family that the desktop's tracer emits."""
    args = [a for row, text in enumerate(texts) for a in ("set", str(row), text)]
    lines = reference(*args, "counts").decode().splitlines()[len(texts):]
    counts = dict(line.split(" ", 1) for line in lines)
    return int(counts["potential"]), int(counts["stream"])


def pieces(d):
    """Segments of one line's path data "Mx yLx y x y ...": its points less one."""
    return len(re.findall(r"-?\d+(?:\.\d+)?", d)) // 2 - 1


def svg_counts(svg):
    """Segments of each family in a figure in the page, from its lines."""
    return tuple(sum(pieces(p.get_attribute("d"))
                     for p in svg.find_elements(By.CSS_SELECTOR, f"g#{group} path"))
                 for group in ("potential-lines", "stream-lines"))


def native_svg(texts, *options):
    args = [a for option, text in zip(("--hl", "--nk", "--xmax", "--squares"), texts)
            for a in (option, text)]
    return subprocess.run([EXPORTER, *args, *options, "--svg", "/dev/stdout"],
                          check=True, capture_output=True).stdout


def same_but_last_digits(a, b):
    """The same text, but where two maths libraries round a last digit apart."""
    number = re.compile(r"-?\d+(?:\.\d+)?")
    if number.sub("#", a) != number.sub("#", b):
        return False
    return all(abs(float(x) - float(y)) <= 0.011
               for x, y in zip(number.findall(a), number.findall(b)))


def native_pictex(hl="0.2", nk="0.5", xmax="3", squares="10"):
    return subprocess.run([EXPORTER, "--hl", hl, "--nk", nk, "--xmax", xmax, "--squares", squares,
                           "--pictex", "-"], check=True, capture_output=True).stdout


class PageTest(unittest.TestCase):
    """One Chromium for the tests of a class; the page is loaded anew for each test."""

    scale = 1
    url = None

    @classmethod
    def setUpClass(cls):
        cls.downloads = Path(tempfile.mkdtemp(prefix="brelloc-web-"))
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--disable-dev-shm-usage", "--window-size=700,800",
                         f"--force-device-scale-factor={cls.scale}"):
            options.add_argument(argument)
        options.add_experimental_option("prefs", {
            "download.default_directory": str(cls.downloads),
            "download.prompt_for_download": False,
        })
        cls.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        cls.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": str(cls.downloads)})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.downloads, ignore_errors=True)

    def setUp(self):
        for old in self.downloads.iterdir():
            old.unlink()
        self.driver.get(self.url or (SITE / "index.html").as_uri())
        deadline = time.monotonic() + 20
        while self.driver.execute_script("return document.documentElement.dataset.ready") != "true":
            self.assertLess(time.monotonic(), deadline, "the page never became ready: " +
                            self.by_id("Status").text)
            time.sleep(0.02)

    # Helpers ----------------------------------------------------------------

    def by_id(self, name):
        return self.driver.find_element(By.ID, name)

    def cell(self, row):
        return self.by_id(f"RowValue{row}")

    def cell_texts(self):
        return [self.cell(row).get_attribute("value") for row in range(4)]

    def active_id(self):
        return self.driver.switch_to.active_element.get_attribute("id")

    def type_keys(self, *keys):
        self.driver.switch_to.active_element.send_keys(*keys)

    def click(self, name):
        """A mouse click, which takes no focus from the grid."""
        ActionChains(self.driver).move_to_element(self.by_id(name)).click().perform()

    def figure_counts(self):
        """Segments drawn in the page's figure, counted from the lines' path data."""
        svg = self.driver.find_elements(By.CSS_SELECTOR, "#Plot svg")
        if not svg:
            return None
        return svg_counts(svg[0])

    def figure_shown(self):
        return (self.driver.execute_script("return !document.getElementById('Plot').hidden")
                and self.figure_counts() is not None)

    def downloaded(self, name, timeout=20):
        path = self.downloads / name
        deadline = time.monotonic() + timeout
        while not path.exists() or any(p.suffix == ".crdownload" for p in self.downloads.iterdir()):
            self.assertLess(time.monotonic(), deadline, f"{name} was not downloaded")
            time.sleep(0.05)
        return path.read_bytes()


class StartupTest(PageTest):
    def test_window_title_labels_and_start_up_values(self):
        self.assertEqual(self.driver.title, "Groundwater Divide")
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "h1").text, "Groundwater Divide")
        self.assertEqual(self.by_id("GeneralLabel").text, "General Data")
        self.assertEqual([self.by_id(f"RowLabel{row}").text for row in range(4)], LABELS)
        self.assertEqual(self.cell_texts(), START_TEXTS)
        self.assertEqual(self.active_id(), "RowValue0")
        self.assertFalse(self.figure_shown())

    def test_window_colours_come_from_the_style_sheet(self):
        colour = lambda element, prop: element.value_of_css_property(prop)
        self.assertEqual(colour(self.by_id("PanelMain"), "background-color"), "rgba(0, 255, 0, 1)")
        self.assertEqual(colour(self.by_id("GeneralPanel"), "background-color"), "rgba(0, 255, 0, 1)")
        self.assertEqual(colour(self.by_id("RowLabel0"), "background-color"), "rgba(255, 255, 0, 1)")
        self.click("SpeedButtonCalc")
        rect = self.driver.find_element(By.CSS_SELECTOR, "#Plot svg rect")
        self.assertEqual(rect.get_attribute("fill"), "#00ffff")

    def test_every_control_has_a_name(self):
        for name, label in BUTTONS.items():
            button = self.by_id(name)
            self.assertEqual(button.get_attribute("aria-label") if name not in ("GeneralHelp", "ResultsHelp")
                             else "Help", label)
            self.assertEqual(button.get_attribute("title"), label)
            self.assertTrue(button.is_enabled())
        for row in range(4):
            labelled_by = self.cell(row).get_attribute("aria-labelledby")
            self.assertEqual(self.by_id(labelled_by).text, LABELS[row])


class GridTest(PageTest):
    def test_enter_commits_and_moves_to_the_next_row_selected(self):
        self.type_keys("0.4", Keys.ENTER)
        self.assertEqual(self.active_id(), "RowValue1")
        selection = self.driver.execute_script(
            "const e = document.activeElement; return [e.selectionStart, e.selectionEnd, e.value.length]")
        self.assertEqual(selection[:2], [0, selection[2]], "the whole N/k value is selected")
        self.assertEqual(self.cell_texts(), ["       0.400"] + START_TEXTS[1:])
        # Typing replaces the selected value.
        self.type_keys("2", Keys.ENTER)
        self.assertEqual(self.cell_texts()[1], "       2.000")
        self.assertEqual(self.active_id(), "RowValue2")

    def test_enter_in_the_last_row_commits_it_and_wraps_to_the_first(self):
        self.cell(3).click()
        self.type_keys(Keys.CONTROL, "a")
        self.type_keys("25", Keys.ENTER)
        self.assertEqual(self.active_id(), "RowValue0")
        self.assertEqual(self.cell_texts()[3], "    20")

    def test_texts_are_read_as_the_desktop_reads_them(self):
        cases = [(0, "0,5"), (0, "  0.35e1xyz"), (1, "-0.5"), (2, "0.5"), (3, "7.9"), (3, "abc"),
                 (0, "1e300"), (2, "1e999")]
        for row, text in cases:
            with self.subTest(row=row, text=text):
                expected = reference("set", str(row), text, "none").decode().rstrip("\n")
                self.cell(row).click()
                self.type_keys(Keys.CONTROL, "a")
                self.type_keys(text, Keys.ENTER)
                self.assertEqual(self.cell_texts()[row], expected)

    def test_leaving_a_row_by_tab_arrow_or_click_commits_it(self):
        self.type_keys("0.25", Keys.TAB)
        self.assertEqual(self.cell_texts()[0], "       0.250")
        self.assertEqual(self.active_id(), "RowValue1")
        self.type_keys(Keys.CONTROL, "a")
        self.type_keys("0.75", Keys.ARROW_DOWN)
        self.assertEqual(self.cell_texts()[1], "       0.750")
        self.assertEqual(self.active_id(), "RowValue2")
        self.type_keys(Keys.CONTROL, "a")
        self.type_keys("4")
        self.cell(0).click()
        self.assertEqual(self.cell_texts()[2], "       4.000")
        self.type_keys(Keys.CONTROL, "a")
        self.type_keys("9", Keys.ARROW_UP)  # nowhere to go: nothing is committed
        self.assertEqual(self.cell_texts()[0], "9")
        self.assertEqual(self.active_id(), "RowValue0")

    def test_row_left_after_a_click_on_the_background_is_committed_by_the_next_cell(self):
        self.type_keys(Keys.CONTROL, "a")
        self.type_keys("0.6")
        self.driver.find_element(By.TAG_NAME, "h1").click()
        self.assertEqual(self.cell_texts()[0], "0.6")
        self.cell(2).click()
        self.assertEqual(self.cell_texts()[0], "       0.600")
        self.assertEqual(self.active_id(), "RowValue2")

    def test_clicking_a_label_commits_nothing(self):
        self.type_keys(Keys.CONTROL, "a")
        self.type_keys("0.9")
        self.by_id("RowLabel2").click()
        self.assertEqual(self.cell_texts()[0], "0.9")

    def test_a_value_being_typed_is_not_used_by_the_outputs(self):
        self.type_keys("0.4", Keys.ENTER)
        self.cell(0).click()
        self.type_keys(Keys.CONTROL, "a")
        self.type_keys("0.9")
        self.click("SpeedButtonTex")
        self.assertEqual(self.downloaded("Brelloc.tex"), native_pictex(hl="0.4"))
        self.assertEqual(self.cell_texts()[0], "0.9")
        self.assertEqual(self.active_id(), "RowValue0")


class FigureTest(PageTest):
    def test_calculate_draws_the_native_net_and_a_commit_clears_it(self):
        self.type_keys("0.4", Keys.ENTER)
        self.click("SpeedButtonCalc")
        self.assertTrue(self.figure_shown())
        self.assertEqual(self.figure_counts(), native_counts(["0.4", "0.5", "3", "10"]))
        labels = [t.text for t in self.driver.find_elements(By.CSS_SELECTOR, "#Plot svg text")]
        self.assertEqual(labels, ["x", "y"])
        # The typed value is still only typed: the figure stays.
        self.type_keys("1.5")
        self.assertTrue(self.figure_shown())
        self.type_keys(Keys.ENTER)
        self.assertFalse(self.figure_shown())
        self.click("SpeedButtonCalc")
        self.assertEqual(self.figure_counts(), native_counts(["0.4", "1.5", "3", "10"]))
        # A commit of an unchanged row clears it as well.
        self.type_keys(Keys.TAB)
        self.assertFalse(self.figure_shown())

    def test_largest_net_and_empty_window(self):
        for texts in (["0.2", "0.5", "40", "20"], ["0", "0", "1", "2"]):
            with self.subTest(texts=texts):
                self.cell(0).click()
                for text in texts:
                    self.type_keys(Keys.CONTROL, "a")
                    self.type_keys(text, Keys.ENTER)
                self.click("SpeedButtonCalc")
                self.assertEqual(self.figure_counts(), native_counts(texts))

    def test_figure_is_a_square_below_the_grid(self):
        self.click("SpeedButtonCalc")
        svg = self.driver.find_element(By.CSS_SELECTOR, "#Plot svg")
        grid = self.by_id("MainGrid")
        self.assertEqual(svg.size["width"], svg.size["height"])
        self.assertGreater(svg.size["width"], 300)
        self.assertGreaterEqual(svg.location["y"], grid.location["y"] + grid.size["height"])


class DownloadsTest(PageTest):
    def test_pictex_file_is_the_desktop_programs(self):
        self.click("SpeedButtonTex")
        self.assertEqual(self.downloaded("Brelloc.tex"), native_pictex())
        self.cell(0).click()
        for text in ("0.37", "2", "1.5", "12"):
            self.type_keys(Keys.CONTROL, "a")
            self.type_keys(text, Keys.ENTER)
        for old in self.downloads.iterdir():
            old.unlink()
        self.click("SpeedButtonTex")
        self.assertEqual(self.downloaded("Brelloc.tex"), native_pictex("0.37", "2", "1.5", "12"))

    def test_svg_file_holds_the_net(self):
        self.click("SpeedButtonSvg")
        text = self.downloaded("Brelloc.svg")
        root = ElementTree.fromstring(text)
        self.assertEqual(root.tag, "{http://www.w3.org/2000/svg}svg")
        self.assertEqual((root.get("width"), root.get("height")), ("800px", "800px"))
        ns = "{http://www.w3.org/2000/svg}"
        counts = tuple(sum(pieces(p.get("d")) for g in root.iter(ns + "g") if g.get("id") == group
                           for p in g.iter(ns + "path"))
                       for group in ("potential-lines", "stream-lines"))
        self.assertEqual(counts, native_counts(["0.2", "0.5", "3", "10"]))
        # The exporter's own file: the same writer compiled twice.
        self.assertTrue(same_but_last_digits(text.decode(),
                                             native_svg(["0.2", "0.5", "3", "10"]).decode()))
        # Annotated as the check box says.
        (self.downloads / "Brelloc.svg").unlink()
        self.click("FigureAnnotate")
        self.click("SpeedButtonSvg")
        annotated = self.downloaded("Brelloc.svg")
        self.assertTrue(same_but_last_digits(
            annotated.decode(), native_svg(["0.2", "0.5", "3", "10"], "--annotate").decode()))

    def test_tikz_file_is_the_exporters(self):
        self.click("SpeedButtonTikz")
        text = self.downloaded("Brelloc-tikz.tex")
        native = subprocess.run([EXPORTER, "--tikz", "-"], check=True, capture_output=True).stdout
        self.assertTrue(same_but_last_digits(text.decode(), native.decode()))

    def test_png_file_is_the_figure(self):
        self.click("SpeedButtonPng")
        png = self.downloaded("Brelloc.png")
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        width, height = struct.unpack(">II", png[16:24])
        self.assertEqual((width, height), (800, 800))
        # Read back in the browser: the exporter's white square, black lines on it.
        colours = self.driver.execute_async_script("""
            const [bytes, done] = arguments;
            const image = new Image();
            image.onload = () => {
              const canvas = document.createElement('canvas');
              canvas.width = canvas.height = 800;
              const context = canvas.getContext('2d');
              context.drawImage(image, 0, 0);
              const data = context.getImageData(0, 0, 800, 800).data;
              let white = 0, black = 0;
              for (let i = 0; i < data.length; i += 4) {
                if (data[i] > 240 && data[i + 1] > 240 && data[i + 2] > 240) ++white;
                if (data[i] < 128 && data[i + 1] < 128 && data[i + 2] < 128) ++black;
              }
              done([white, black]);
            };
            image.src = 'data:image/png;base64,' + bytes;
        """, base64.b64encode(png).decode())
        self.assertGreater(colours[0], 800 * 800 * 0.8)
        # Lines of 0.75 pt, drawn smooth: many dark pixels.
        self.assertGreater(colours[1], 3000)


class ReportTest(PageTest):
    def test_print_output_is_one_page_with_title_data_and_figure(self):
        self.type_keys("0.3", Keys.ENTER, "0.4", Keys.ENTER)
        # The print dialog itself is the browser's; record that it was asked for.
        self.driver.execute_script("window.print = () => { window.printed = (window.printed || 0) + 1; }")
        self.click("SpeedButtonPrint")
        self.assertEqual(self.driver.execute_script("return window.printed"), 1)
        pdf = self.driver.execute_cdp_cmd("Page.printToPDF", {"paperWidth": 8.27, "paperHeight": 11.69})
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "report.pdf"
            path.write_bytes(base64.b64decode(pdf["data"]))
            if os.environ.get("BRELLOC_KEEP_REPORT"):
                shutil.copy(path, os.environ["BRELLOC_KEEP_REPORT"])
            info = subprocess.run(["pdfinfo", str(path)], check=True, capture_output=True, text=True).stdout
            text = subprocess.run(["pdftotext", "-layout", str(path), "-"], check=True,
                                  capture_output=True, text=True).stdout
        self.assertRegex(info, r"(?m)^Pages:\s+1$")
        for line in (r"Brelloc - Groundwater Divide\s+Page 1", r"General Data", r"H/L =\s+0\.300",
                     r"N/k =\s+0\.400", r"Results", r"Divide: x/L = 0\.\d{3}, y/L = 0\.\d{3}",
                     r"Right drain takes Q/kL = 0\.\d{3}", r"Potential lines and stream lines",
                     r"Drains", r"Left drain's inner end: ", r"Right drain's inner end: ",
                     r"Valid range, N/k < 1: yes"):
            self.assertRegex(text, line)
        self.assertNotIn("Number of squares", text, "the window itself is not printed")
        svg = self.driver.find_element(By.CSS_SELECTOR, "#Report svg")
        self.assertEqual(svg_counts(svg), native_counts(["0.3", "0.4", "3", "10"]))


def native_results(texts, probes=()):
    hl, nk, xmax, squares = texts
    args = [EXPORTER, "--hl", hl, "--nk", nk, "--xmax", xmax, "--squares", squares, "--results", "-"]
    for x, y in probes:
        args += ["--probe", f"{x!r},{y!r}"]
    return json.loads(subprocess.run(args, check=True, capture_output=True).stdout)


class ResultsTest(PageTest):
    def results_block(self):
        rows = self.driver.find_elements(By.CSS_SELECTOR, "#ResultsGrid tr")
        return [tuple([r.find_element(By.TAG_NAME, "th").text] +
                      [cell.text for cell in r.find_elements(By.TAG_NAME, "td")]) for r in rows]

    def expected_block(self, texts):
        # The desktop window's rows for the same values.
        lines = subprocess.run([REFERENCE] + [a for row, text in enumerate(texts) for a in ("set", str(row), text)]
                               + ["texts"], check=True, capture_output=True, text=True).stdout.split("\n")[4:]
        return [tuple(line.split("\t")) for line in lines[:7]], lines[7].split("\t")[1]

    def test_results_follow_every_commit(self):
        results = native_results(["0.2", "0.5", "3", "10"])
        rows, validity = self.expected_block(["0.2", "0.5", "3", "10"])
        self.assertEqual(self.results_block(), rows)
        # The numbers are the exporter's.
        self.assertEqual(rows[0][1:], ("%.3f" % results["divide"]["x"], "%.3f" % results["divide"]["y"]))
        self.assertEqual(validity, "")
        self.assertFalse(self.by_id("Validity").is_displayed())
        self.type_keys("0.3", Keys.ENTER, "0.4", Keys.ENTER)
        self.assertEqual(self.results_block(), self.expected_block(["0.3", "0.4", "3", "10"])[0])
        self.cell(0).click()
        self.type_keys(Keys.CONTROL, "a")
        self.type_keys("2", Keys.ENTER)  # no stagnation point, no divide
        block = self.results_block()
        self.assertEqual(block, self.expected_block(["2", "0.4", "3", "10"])[0])
        self.assertEqual([row[1] for row in block[:2]], ["none"] * 2)

    def test_valid_range_said_under_the_block_and_in_the_plot(self):
        self.type_keys("0.3", Keys.ENTER, "2", Keys.ENTER)
        rows, validity = self.expected_block(["0.3", "2", "3", "10"])
        self.assertTrue(validity.startswith("N/k is 1 or more"))
        self.assertEqual(self.results_block(), rows)
        self.assertEqual(rows[6][1], "no")
        note = self.by_id("Validity")
        self.assertTrue(note.is_displayed())
        self.assertEqual(note.text, validity)
        self.click("SpeedButtonCalc")
        plot_note = self.by_id("PlotNote")
        self.assertEqual(plot_note.text, validity)
        # Inside the square, in its lower half.
        svg = self.driver.find_element(By.CSS_SELECTOR, "#Plot svg")
        square, box = svg.rect, plot_note.rect
        self.assertGreaterEqual(box["x"], square["x"])
        self.assertLessEqual(box["x"] + box["width"], square["x"] + square["width"] + 1)
        self.assertGreater(box["y"], square["y"] + square["height"] / 2)
        self.assertLessEqual(box["y"] + box["height"], square["y"] + square["height"] + 1)
        # Back in the valid range: no note, and a new figure without one.
        self.cell(1).click()
        self.type_keys(Keys.CONTROL, "a")
        self.type_keys("0.5", Keys.ENTER)
        self.assertFalse(note.is_displayed())
        self.click("SpeedButtonCalc")
        self.assertEqual(self.driver.find_elements(By.ID, "PlotNote"), [])

    def test_no_nan_or_long_numbers_at_extreme_values(self):
        self.type_keys("1e308", Keys.ENTER, "1e308", Keys.ENTER)
        for row in self.results_block():
            for cell in row[1:]:
                self.assertRegex(cell, r"^(-?\d{1,4}\.\d{3}|-?\d(\.\d\d)?e[+-]\d{2,3}|none|too far out|yes|no|)$", row)

    def test_probe_under_the_pointer(self):
        self.type_keys("0.3", Keys.ENTER, "0.4", Keys.ENTER)
        self.click("SpeedButtonCalc")
        svg = self.driver.find_element(By.CSS_SELECTOR, "#Plot svg")
        side = svg.size["width"]
        probe = self.by_id("Probe")
        # Below the water table, a little right of the origin: inside.
        ActionChains(self.driver).move_to_element_with_offset(svg, side // 20, side // 12).perform()
        deadline = time.monotonic() + 5
        while not probe.get_attribute("data-x"):
            self.assertLess(time.monotonic(), deadline, "no probe reading")
            time.sleep(0.02)
        x, y = float(probe.get_attribute("data-x")), float(probe.get_attribute("data-y"))
        self.assertGreater(x, 0.0)
        self.assertLess(y, 0.0)
        values = native_results(["0.3", "0.4", "3", "10"], [(x, y)])["probes"][0]
        self.assertIsNotNone(values)
        q = math.hypot(values["specific_discharge"]["x"], values["specific_discharge"]["y"])
        self.assertEqual(probe.text, "x/L %.3f  y/L %.3f  h/L %.3f  (h-y)/L %.3f  psi/kL %.3f  q/k %.3f" % (
            x, y, values["head"], values["pressure_head"], values["stream_function"], q))
        # High above the net: outside.
        ActionChains(self.driver).move_to_element_with_offset(svg, 0, -side // 3).perform()
        deadline = time.monotonic() + 5
        while not probe.text.endswith("outside the flow region"):
            self.assertLess(time.monotonic(), deadline, probe.text)
            time.sleep(0.02)
        self.assertIsNone(native_results(["0.3", "0.4", "3", "10"], [(
            float(probe.get_attribute("data-x")), float(probe.get_attribute("data-y")))])["probes"][0])
        # A commit takes the figure and the reading away.
        self.type_keys(Keys.ENTER)
        self.assertEqual(probe.text, "")


class TravelTimesTest(PageTest):
    """The "Travel times" box: rows in the results, isochrones, the probe's ages."""

    def native_travel_times(self, probes=()):
        args = [EXPORTER, "--travel-times", "--results", "-"]
        for x, y in probes:
            args += ["--probe", f"{x!r},{y!r}"]
        return json.loads(subprocess.run(args, check=True, capture_output=True).stdout)

    def test_box_adds_rows_isochrones_and_ages(self):
        box = self.by_id("TravelTimes")
        self.assertFalse(box.is_selected())
        self.assertEqual(box.find_element(By.XPATH, "..").text, "Travel times")
        plain_rows = len(self.driver.find_elements(By.CSS_SELECTOR, "#ResultsGrid tr"))
        self.click("TravelTimes")
        self.assertTrue(box.is_selected())
        # Clicking the box leaves the keyboard in the grid.
        self.assertEqual(self.active_id(), "RowValue0")
        rows = self.driver.find_elements(By.CSS_SELECTOR, "#ResultsGrid tr")
        self.assertEqual(len(rows), plain_rows + 2)
        native = self.native_travel_times()
        expected = []
        for drain, name in (("left", "Left drain"), ("right", "Right drain")):
            d = native[f"travel_time_to_{drain}_drain"]
            expected.append([f"{name} median, mean", "%.3f" % d["p50"], "%.3f" % d["mean"]])
        shown = [[r.find_element(By.TAG_NAME, "th").text] +
                 [cell.text for cell in r.find_elements(By.TAG_NAME, "td")] for r in rows[plain_rows:]]
        self.assertEqual(shown, expected)

        self.click("SpeedButtonCalc")
        svg = self.driver.find_element(By.CSS_SELECTOR, "#Plot svg")
        group = svg.find_element(By.CSS_SELECTOR, "g#isochrones")
        self.assertGreater(len(group.find_elements(By.CSS_SELECTOR, "path[data-level]")), 5)
        legend = " ".join(text.text for text in group.find_elements(By.TAG_NAME, "text"))
        self.assertIn("Age, n L/k: 0.2 0.5 1 2 5", legend)

        side = svg.size["width"]
        probe = self.by_id("Probe")
        ActionChains(self.driver).move_to_element_with_offset(svg, side // 20, side // 8).perform()
        deadline = time.monotonic() + 5
        while " age " not in probe.text:
            self.assertLess(time.monotonic(), deadline, "no age in the reading: " + probe.text)
            time.sleep(0.02)
        x, y = float(probe.get_attribute("data-x")), float(probe.get_attribute("data-y"))
        values = self.native_travel_times([(x, y)])["probes"][0]
        source = {"water_table": " from the water table", "left_drain": " from the left drain"}
        self.assertTrue(probe.text.endswith("  age %.3f%s  to drain %.3f (%s)  n L/k" % (
            values["age"], source[values["source"]], values["time_to_drain"], values["drain"])),
            probe.text)

        # The downloads follow the box, as the exporter's --isochrones.
        self.click("SpeedButtonSvg")
        self.assertTrue(same_but_last_digits(self.downloaded("Brelloc.svg").decode(),
                                             native_svg(["0.2", "0.5", "3", "10"], "--isochrones").decode()))
        self.click("SpeedButtonTikz")
        tikz = self.downloaded("Brelloc-tikz.tex").decode()
        self.assertIn("Age, $n\\,L/k$:", tikz)
        self.assertTrue(same_but_last_digits(tikz, subprocess.run(
            [EXPORTER, "--isochrones", "--tikz", "-"], check=True, capture_output=True).stdout.decode()))

        # Unchecked: the rows go, and the next figure has no isochrones.
        self.click("TravelTimes")
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#ResultsGrid tr")), plain_rows)
        self.click("SpeedButtonCalc")
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#Plot svg g#isochrones"), [])


class HelpTest(PageTest):
    def dialog_text(self):
        return self.driver.execute_script("return document.getElementById('MessageText').textContent")

    def test_help_texts_are_the_desktops_and_change_nothing(self):
        self.type_keys(Keys.CONTROL, "a")
        self.type_keys("0.7")
        for button, action in (("SpeedButtonHelp", "program"), ("GeneralHelp", "general"),
                               ("ResultsHelp", "results")):
            with self.subTest(button=button):
                self.click(button)
                self.assertTrue(self.by_id("MessageBox").get_attribute("open") is not None)
                self.assertEqual(self.dialog_text(), reference(action).decode())
                self.assertEqual(self.active_id(), "MessageOk")
                self.type_keys(Keys.ENTER)
                self.assertIsNone(self.by_id("MessageBox").get_attribute("open"))
                self.assertEqual(self.active_id(), "RowValue0")
                self.assertEqual(self.cell_texts(), ["0.7"] + START_TEXTS[1:])
        self.type_keys(Keys.ENTER)
        self.assertEqual(self.cell_texts()[0], "       0.700")


class KeyboardTest(PageTest):
    def test_every_control_is_reached_with_tab_and_used_with_enter(self):
        self.type_keys("0.4")
        seen = []
        # One round of the page's controls and the browser's own stop, and
        # a few more.
        for _ in range(21):
            self.type_keys(Keys.TAB)
            seen.append(self.active_id())
        for name in list(BUTTONS) + [f"RowValue{row}" for row in range(4)] + ["TravelTimes", "SiteCheck"]:
            self.assertIn(name, seen)
        # Tab out of the row committed it.
        self.assertEqual(self.cell_texts()[0], "       0.400")
        self.by_id("SpeedButtonCalc").send_keys(Keys.ENTER)
        self.assertEqual(self.figure_counts(), native_counts(["0.4", "0.5", "3", "10"]))
        self.by_id("SpeedButtonTex").send_keys(Keys.ENTER)
        self.assertEqual(self.downloaded("Brelloc.tex"), native_pictex(hl="0.4"))
        self.by_id("GeneralHelp").send_keys(Keys.ENTER)
        self.assertEqual(self.active_id(), "MessageOk")
        self.type_keys(Keys.ENTER)
        self.assertEqual(self.active_id(), "GeneralHelp")


class ServedTest(PageTest):
    """The same page from a static http server on the loopback address."""

    @classmethod
    def setUpClass(cls):
        handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=str(SITE))
        handler.log_message = lambda *args: None
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.url = f"http://127.0.0.1:{cls.server.server_address[1]}/index.html"
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.server.shutdown()
        cls.server.server_close()

    def test_served_page_calculates_and_writes_the_same_file(self):
        self.type_keys("0.4", Keys.ENTER)
        self.click("SpeedButtonCalc")
        self.assertEqual(self.figure_counts(), native_counts(["0.4", "0.5", "3", "10"]))
        self.click("SpeedButtonTex")
        self.assertEqual(self.downloaded("Brelloc.tex"), native_pictex(hl="0.4"))


class HighResolutionTest(PageTest):
    """Device scale factor 2: the figure is vector graphics, sharp at any scale."""

    scale = 2

    def test_figure_fills_its_square_at_scale_two(self):
        self.click("SpeedButtonCalc")
        svg = self.driver.find_element(By.CSS_SELECTOR, "#Plot svg")
        self.assertEqual(svg.size["width"], svg.size["height"])
        self.assertEqual(self.figure_counts(), native_counts(["0.2", "0.5", "3", "10"]))

# Site values ------------------------------------------------------------------

SITE_ARGS = ["--H", "2m", "--L", "20m", "--N", "1mm/d", "--k", "0.5m/d"]
SITE_QUERY = "?H=2m&L=20m&N=1mm/d&k=0.5m/d&xmax=3&squares=10"


def native_site(args=SITE_ARGS, probes=()):
    command = [EXPORTER, *args, "--results", "-"]
    for probe in probes:
        command += ["--probe", probe]
    return json.loads(subprocess.run(command, check=True, capture_output=True).stdout)


def four_digits(value):
    """A number of the site answers as the page writes it (four significant digits)."""
    return float("%.4g" % value)


class SiteTest(PageTest):
    def set_site(self, *texts):
        if not self.by_id("SiteCheck").is_selected():
            self.click("SiteCheck")
        for name, text in zip(("SiteH", "SiteL", "SiteN", "Sitek"), texts):
            field = self.by_id(name)
            field.click()
            field.send_keys(Keys.CONTROL, "a")
            field.send_keys(text, Keys.ENTER)

    def answers(self):
        rows = self.driver.find_elements(By.CSS_SELECTOR, "#SiteAnswers tr")
        return {r.find_element(By.TAG_NAME, "th").text: r.find_element(By.TAG_NAME, "td").text
                for r in rows}

    def number_after(self, text, word):
        words = text.split()
        return float(words[words.index(word) + 1])

    def test_off_by_default_and_on_gives_answers_in_units(self):
        self.assertFalse(self.by_id("SiteCheck").is_selected())
        self.assertFalse(self.by_id("SiteBlock").is_displayed())
        self.assertEqual(self.driver.execute_script("return location.search"),
                         "?hl=0.2&nk=0.5&xmax=3&squares=10")
        self.set_site("2m", "20 m", "1", "0.5m/d")  # N takes the chooser's unit: m/d
        self.assertEqual(self.by_id("SiteNUnit").get_attribute("value"), "m/d")
        self.assertEqual(self.cell_texts()[:2], ["       0.100", "       2.000"])
        Select(self.by_id("SiteNUnit")).select_by_value("mm/d")
        self.assertEqual(self.by_id("SiteNUnit").get_attribute("value"), "mm/d")
        self.assertEqual(self.cell_texts()[:2], ["       0.100", "       0.002"])
        self.assertEqual([self.cell(row).get_attribute("readOnly") for row in range(4)],
                         ["true", "true", None, None])
        native = native_site()["site"]
        answers = self.answers()
        self.assertEqual(answers["Water-table top"], "x 0 m, y 2.000 m")
        right = native["infiltration_to_right_drain_m3_per_day_per_m"]
        self.assertEqual(answers["To the right drain"],
                         f"{right:.5f} m\u00b3/day per m ({right * 100000 / 86400:.5f} l/s per 100 m)")
        self.assertEqual(answers["Divide"], "none")
        self.assertEqual(self.driver.execute_script("return location.search"),
                         "?H=2m&L=20m&N=1mm/d&k=0.5m/d&xmax=3&squares=10")

    def test_ratio_rows_keep_full_precision(self):
        self.set_site("2m", "20m", "0.1mm/d", "0.5m/d")  # N/k 0.0002 shows as 0.000
        self.assertEqual(self.cell_texts()[1], "       0.000")
        for _ in range(6):  # round the grid, past the read-only rows
            self.cell(2).click()
            self.type_keys(Keys.ENTER)
            self.type_keys(Keys.ENTER)
            self.type_keys(Keys.ENTER)
        self.assertEqual(self.driver.execute_script("return Brelloc.page.model.rowValue(1)"), 0.0002)
        self.click("SpeedButtonTex")
        self.assertEqual(self.downloaded("Brelloc.tex"),
                         subprocess.run([EXPORTER, "--H", "2m", "--L", "20m", "--N", "0.1mm/d",
                                         "--k", "0.5m/d", "--pictex", "-"],
                                        check=True, capture_output=True).stdout)

    def test_refused_value_is_noted_and_the_last_accepted_stay(self):
        self.set_site("2m", "20m", "1mm/d", "0.5m/d")
        field = self.by_id("SiteL")
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys("20 furlongs", Keys.ENTER)
        self.assertTrue(self.by_id("Status").text.startswith(
            'L "20 furlongs": "furlongs" is not a unit of length known here; give a length above 0 '
            'followed by one of its units (m, cm, mm, ft, in)'), self.by_id("Status").text)
        self.assertEqual(field.get_attribute("value"), "20 furlongs")
        self.assertEqual(self.cell_texts()[0], "       0.100")

    def test_address_reproduces_a_case(self):
        self.driver.get((SITE / "index.html").as_uri() + SITE_QUERY.replace("xmax=3", "xmax=2"))
        while self.driver.execute_script("return document.documentElement.dataset.ready") != "true":
            time.sleep(0.02)
        self.assertTrue(self.by_id("SiteCheck").is_selected())
        self.assertEqual(self.cell_texts()[:3], ["       0.100", "       0.002", "       2.000"])
        self.assertEqual(self.answers()["Water-table top"], "x 0 m, y 2.000 m")
        self.driver.get((SITE / "index.html").as_uri() + "?hl=0.1&nk=0.002&xmax=3&squares=12")
        while self.driver.execute_script("return document.documentElement.dataset.ready") != "true":
            time.sleep(0.02)
        self.assertFalse(self.by_id("SiteCheck").is_selected())
        self.assertEqual(self.cell_texts(), ["       0.100", "       0.002", "       3.000", "    12"])
        # Unchecking the box brings the ratios from before the site back.
        self.set_site("2m", "10m", "1mm/d", "0.5m/d")
        self.assertEqual(self.cell_texts()[0], "       0.200")
        self.click("SiteCheck")
        self.assertEqual(self.cell_texts()[:2], ["       0.100", "       0.002"])
        self.assertIsNone(self.cell(0).get_attribute("readOnly"))
        self.assertEqual(self.driver.execute_script("return location.search"),
                         "?hl=0.1&nk=0.002&xmax=3&squares=12")

    def test_typed_probe_reads_exactly_and_dots_the_figure(self):
        self.click("SiteCheck")
        field = self.by_id("SiteProbe")
        field.send_keys("0.5, -0.25", Keys.ENTER)
        ratio = native_results(["0.2", "0.5", "3", "10"], [(0.5, -0.25)])["probes"][0]
        reading = self.by_id("SiteProbeReading").text
        self.assertAlmostEqual(self.number_after(reading, "h/L"), ratio["head"], places=3)
        self.set_site("2m", "20m", "1mm/d", "0.5m/d")
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys("10, -5", Keys.ENTER)
        native = native_site(probes=["10m,-5m"])["site"]["probes"][0]
        reading = self.by_id("SiteProbeReading").text
        self.assertEqual(self.number_after(reading, "head"), four_digits(native["head_m"]))
        words = reading.split()
        self.assertEqual(float(words[words.index("kPa") - 1]), four_digits(native["pressure_kPa"]))
        self.assertIn(" kPa ", reading)
        self.click("SpeedButtonCalc")
        dot = self.driver.find_element(By.CSS_SELECTOR, '#Plot circle[data-part="typed-probe"]')
        side = self.driver.execute_script(
            "return document.querySelector('#Plot svg').viewBox.baseVal.width")
        scale = side * 0.4 / 3
        self.assertAlmostEqual(float(dot.get_attribute("cx")), side // 2 + scale * 0.5)
        self.assertAlmostEqual(float(dot.get_attribute("cy")), side // 2 + scale * 0.25)
        # The pointer's reading is in metres too, and the same words at the same point.
        svg = self.driver.find_element(By.CSS_SELECTOR, "#Plot svg")
        side = svg.size["width"]
        probe = self.by_id("Probe")
        ActionChains(self.driver).move_to_element_with_offset(svg, side // 20, side // 12).perform()
        deadline = time.monotonic() + 5
        while not probe.get_attribute("data-x"):
            self.assertLess(time.monotonic(), deadline, "no probe reading")
            time.sleep(0.02)
        self.assertRegex(probe.text, r"^x -?\d[\d.e-]* m  y -?\d[\d.e-]* m  ")
        self.assertEqual(self.driver.execute_script("return Brelloc.page.model.probe(0.5, -0.25)"),
                         self.by_id("SiteProbeReading").get_attribute("textContent"))

    def test_downloads_keep_their_names_and_the_report_adds_the_site(self):
        self.set_site("2m", "20m", "1mm/d", "0.5m/d")
        self.click("SpeedButtonSvg")
        self.downloaded("Brelloc.svg")
        self.click("SpeedButtonPng")
        self.downloaded("Brelloc.png")
        self.click("SpeedButtonTex")
        self.assertEqual(self.downloaded("Brelloc.tex"),
                         subprocess.run([EXPORTER, *SITE_ARGS, "--pictex", "-"], check=True,
                                        capture_output=True).stdout)
        self.driver.execute_script("window.print = () => {}")
        self.click("SpeedButtonPrint")
        text, pages = print_to_pdf(self.driver, {})
        self.assertEqual(pages, 1)
        self.assertRegex(text, r"Site\s+H 2\.000 m, L 20\.00 m, N 0\.001000 m/day, k 0\.5000 m/day")
        self.assertRegex(text, r"To the right drain 0\.02000 m\u00b3/day per m")


class SiteTimesTest(PageTest):
    """Site values with the annotated figure and the travel times: metres, days and years."""

    set_site = SiteTest.set_site

    def days_and_years(self, reading, words):
        """The time after words in a reading "... words 272.6 d (0.7464 yr) ...", as numbers."""
        match = re.search(" " + words + r" (\S+) d \((\S+) yr\)", reading)
        self.assertIsNotNone(match, reading)
        return float(match[1]), float(match[2])

    def results_rows(self):
        return [[r.find_element(By.TAG_NAME, "th").text] +
                [cell.text for cell in r.find_elements(By.TAG_NAME, "td")]
                for r in self.driver.find_elements(By.CSS_SELECTOR, "#ResultsGrid tr")]

    def set_porosity(self, text):
        field = self.by_id("Porosity")
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(text, Keys.ENTER)

    def test_annotated_figure_is_in_metres_with_site_values(self):
        self.set_site("2m", "20m", "1mm/d", "0.5m/d")
        self.click("FigureAnnotate")
        self.click("SpeedButtonSvg")
        text = self.downloaded("Brelloc.svg").decode()
        self.assertTrue(">x/m<" in text, "the axes are not in metres")
        self.assertTrue(same_but_last_digits(text, subprocess.run(
            [EXPORTER, *SITE_ARGS, "--annotate", "--svg", "/dev/stdout"],
            check=True, capture_output=True).stdout.decode()))
        # The site unchecked: units of L again, for the ratios from before.
        (self.downloads / "Brelloc.svg").unlink()
        self.click("SiteCheck")
        self.click("SpeedButtonSvg")
        text = self.downloaded("Brelloc.svg").decode()
        self.assertFalse(">x/m<" in text, "the axes are still in metres")
        self.assertTrue(same_but_last_digits(
            text, native_svg(["0.2", "0.5", "3", "10"], "--annotate").decode()))

    def test_porosity_gives_days_and_years(self):
        self.driver.get((SITE / "index.html").as_uri() + SITE_QUERY)
        while self.driver.execute_script("return document.documentElement.dataset.ready") != "true":
            time.sleep(0.02)
        field = self.by_id("Porosity")
        self.assertEqual(field.get_attribute("placeholder"), "0.25")
        self.assertEqual(field.find_element(By.XPATH, "..").get_attribute("title"),
                         "Effective porosity (0 < n \u2264 1): with site values the travel times "
                         "in days and years")
        self.click("TravelTimes")
        plain = self.results_rows()
        self.assertEqual(plain[-1][0], "Right drain median, mean")
        self.set_porosity("0.25")
        self.assertEqual(self.driver.execute_script("return location.search"),
                         SITE_QUERY.replace("&xmax", "&porosity=0.25&xmax"))
        rows = self.results_rows()
        self.assertEqual(rows[:len(plain)], plain)
        whole = native_site(SITE_ARGS + ["--travel-times", "--porosity", "0.25"], probes=["10m,-5m"])
        native = whole["site"]
        right = native["travel_time_to_right_drain_days"]
        self.assertIsNone(native["travel_time_to_left_drain_days"])
        self.assertEqual([row[0] for row in rows[len(plain):]],
                         ["Left median, mean d", "Right median, mean d",
                          "Left median, mean yr", "Right median, mean yr"])
        for row, per_day in ((rows[-3], 1), (rows[-1], 1 / 365.25)):
            self.assertEqual([float(cell) for cell in row[1:]],
                             [four_digits(right["p50"] * per_day), four_digits(right["mean"] * per_day)])
        self.assertEqual(rows[-4][1:], ["none", ""])

        # The typed probe and the pointer's reading: age and time to drain in days and years.
        self.by_id("SiteProbe").send_keys("10, -5", Keys.ENTER)
        reading = self.by_id("SiteProbeReading").text
        probe = native["probes"][0]
        for word, days in (("age", probe["age_days"]), ("to drain", probe["time_to_drain_days"])):
            self.assertEqual(self.days_and_years(reading, word),
                             (four_digits(days), four_digits(days / 365.25)))
        source = {"water_table": "water table", "left_drain": "left drain"}[whole["probes"][0]["source"]]
        self.assertRegex(self.by_id("SiteProbeReading").get_attribute("textContent"),
                         r"  age \S+ d \(\S+ yr\) from the %s  to drain \S+ d \(\S+ yr\) \(%s\)$"
                         % (source, whole["probes"][0]["drain"]))
        self.click("SpeedButtonCalc")
        svg = self.driver.find_element(By.CSS_SELECTOR, "#Plot svg")
        # The isochrones at round numbers of years, their legend the exporter's.
        legend = [text.text for text in svg.find_elements(By.CSS_SELECTOR, "g#isochrones text")]
        native_svg_text = subprocess.run([EXPORTER, *SITE_ARGS, "--isochrones", "--porosity", "0.25",
                                          "--svg", "/dev/stdout"],
                                         check=True, capture_output=True).stdout.decode()
        native_legend = re.findall(r'<text [^>]*>([^<]*)</text>',
                                   native_svg_text[native_svg_text.index('<g id="isochrones"'):])
        self.assertEqual(legend[0], "Age, years:")
        self.assertEqual(legend, native_legend)
        self.click("SpeedButtonTikz")
        self.assertIn("{Age, years:}", self.downloaded("Brelloc-tikz.tex").decode())
        side = svg.size["width"]
        pointer = self.by_id("Probe")
        ActionChains(self.driver).move_to_element_with_offset(svg, side // 20, side // 8).perform()
        deadline = time.monotonic() + 5
        while " age " not in pointer.text:
            self.assertLess(time.monotonic(), deadline, "no age in the reading: " + pointer.text)
            time.sleep(0.02)
        x, y = float(pointer.get_attribute("data-x")), float(pointer.get_attribute("data-y"))
        at = native_site(SITE_ARGS + ["--travel-times", "--porosity", "0.25"],
                         probes=[f"{x * 20!r}m,{y * 20!r}m"])["site"]["probes"][0]
        for word, days in (("age", at["age_days"]), ("to drain", at["time_to_drain_days"])):
            self.assertEqual(self.days_and_years(pointer.text, word),
                             (four_digits(days), four_digits(days / 365.25)))
        self.assertNotIn("n L/k", pointer.text)

        # A porosity refused is said, and the times are in n L/k again.
        self.set_porosity("1.5")
        self.assertEqual(self.by_id("Status").text, 'Porosity n "1.5": give the effective porosity '
                         'as a number above 0 and at most 1, such as 0.25')
        self.assertEqual(self.results_rows(), plain)
        self.assertTrue(self.by_id("SiteProbeReading").get_attribute("textContent").endswith("  n L/k"))
        self.assertEqual(self.driver.execute_script("return location.search"), SITE_QUERY)
        # The address brings the porosity back.
        self.driver.get((SITE / "index.html").as_uri() +
                        SITE_QUERY.replace("&xmax", "&porosity=0.25&xmax"))
        while self.driver.execute_script("return document.documentElement.dataset.ready") != "true":
            time.sleep(0.02)
        self.assertEqual(self.by_id("Porosity").get_attribute("value"), "0.25")
        self.click("TravelTimes")
        self.assertEqual(self.results_rows()[-1][0], "Right median, mean yr")

    def test_report_adds_the_travel_times_and_isochrones_as_the_exporters(self):
        self.set_site("2m", "20m", "1mm/d", "0.5m/d")
        self.driver.execute_script("window.print = () => {}")
        self.click("SpeedButtonPrint")
        text, pages = print_to_pdf(self.driver, {})
        self.assertNotIn("Travel times", text)
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#Report svg g#isochrones"), [])
        self.click("TravelTimes")
        self.click("SpeedButtonPrint")
        text, pages = print_to_pdf(self.driver, {})
        self.assertEqual(pages, 1)
        self.assertGreater(len(self.driver.find_elements(
            By.CSS_SELECTOR, "#Report svg g#isochrones path[data-level]")), 3)
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "report.pdf"
            subprocess.run([EXPORTER, *SITE_ARGS, "--travel-times", "--report", str(path)], check=True)
            native = subprocess.run(["pdftotext", "-layout", str(path), "-"], check=True,
                                    capture_output=True, text=True).stdout

        def below_figure(report):
            """The blocks below the figure, a line each, spaces evened out."""
            lines = [" ".join(line.split()) for line in report.splitlines()]
            lines = [line for line in lines if line]
            return lines[lines.index("Drains"):]

        self.assertEqual(below_figure(text), below_figure(native))
        self.assertEqual(below_figure(text)[-3:], [
            "Travel times", "Left drain median, mean: none",
            "Right drain median, mean: %s, %s n L/k" % tuple(
                self.driver.execute_script("return Brelloc.page.model.travelTimesTexts()[1].slice(1)"))])


def print_to_pdf(driver, paper):
    """The page as Chromium prints it: its text and its number of pages."""
    pdf = driver.execute_cdp_cmd("Page.printToPDF", paper)
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "page.pdf"
        path.write_bytes(base64.b64decode(pdf["data"]))
        info = subprocess.run(["pdfinfo", str(path)], check=True, capture_output=True, text=True).stdout
        text = subprocess.run(["pdftotext", "-layout", str(path), "-"], check=True,
                              capture_output=True, text=True).stdout
    return text, int(info.split("Pages:")[1].split()[0])


class MendsTest(PageTest):
    def test_replaced_value_is_noted_as_the_window_notes_it(self):
        self.type_keys("0,5", Keys.ENTER)
        self.assertEqual(self.by_id("Status").text,
                         'H/L "0,5": the text after the number is ignored; using 0.000.')
        self.type_keys("0.4", Keys.ENTER)  # read as typed: no new note
        self.assertEqual(self.by_id("Status").text,
                         'H/L "0,5": the text after the number is ignored; using 0.000.')

    def test_browsers_own_print_is_the_report(self):
        # No Print Output first: the browser's print command alone.
        text, pages = print_to_pdf(self.driver, {})
        self.assertEqual(pages, 1)
        self.assertRegex(text, r"General Data")
        self.assertRegex(text, r"Potential lines and stream lines")

    def test_print_output_is_one_page_with_default_margins(self):
        self.driver.execute_script("window.print = () => {}")
        self.click("SpeedButtonPrint")
        for paper in ({}, {"paperWidth": 8.27, "paperHeight": 11.69},
                      {"paperWidth": 8.27, "paperHeight": 11.69, "landscape": True}):
            text, pages = print_to_pdf(self.driver, paper)
            self.assertEqual(pages, 1, paper)
            self.assertRegex(text, r"Results")


if __name__ == "__main__":
    unittest.main()
