import os
import subprocess

import pytest


@pytest.fixture(scope="session")
def exporter():
    """Runs the built brelloc-export with the given arguments; returns its standard output."""
    path = os.environ.get("BRELLOC_EXPORT")
    if not path:
        pytest.fail("BRELLOC_EXPORT names no exporter (run the tests through CTest)")

    def run(*args):
        done = subprocess.run([path, *args], capture_output=True, text=True, check=False)
        assert done.returncode == 0, done.stderr
        return done.stdout

    return run


def value_options(hl, nk, xmax=3.0, squares=10):
    """The exporter's options for the values, each in the shortest text that reads back the same."""
    return ["--hl", repr(float(hl)), "--nk", repr(float(nk)),
            "--xmax", repr(float(xmax)), "--squares", str(squares)]
