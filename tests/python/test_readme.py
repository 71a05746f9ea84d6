"""The README's Python section runs as written."""

import os
import pathlib
import re

import matplotlib

matplotlib.use("Agg")

ROOT = pathlib.Path(__file__).resolve().parents[2]


def python_section():
    text = (ROOT / "README.md").read_text(encoding="utf-8")
    start = text.index("<!-- Python module -->")
    return text[start:text.index("<!-- end Python module -->", start)]


def test_readme_study_runs_and_draws_its_figure(tmp_path, monkeypatch):
    blocks = re.findall(r"```python\n(.*?)```", python_section(), re.S)
    assert len(blocks) == 1
    monkeypatch.chdir(tmp_path)
    exec(compile(blocks[0], "README.md", "exec"), {})
    figure = tmp_path / "drain-shares.png"
    assert figure.stat().st_size > 10000


def test_readme_names_every_public_function():
    import brelloc
    section = python_section()
    for name in brelloc.__all__:
        if callable(getattr(brelloc, name)) and name != "Trace":
            assert "`{}(".format(name) in section, name
