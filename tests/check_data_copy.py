"""The build's copy of the delivered data (tools/copy-data.cmake) on a scratch folder: a file
the user changed beside the executables is never overwritten, and said so once; a file left as
delivered follows the delivered data; a missing one is copied again.
Usage: check_data_copy.py CMAKE SCRIPT"""
import pathlib
import subprocess
import sys
import tempfile

cmake, script = sys.argv[1], sys.argv[2]
failures = []


def check(holds, what):
    if not holds:
        failures.append(what)


with tempfile.TemporaryDirectory() as scratch:
    root = pathlib.Path(scratch)
    source, dest, delivered = root / "data", root / "bin", root / "delivered"
    source.mkdir()
    (source / "rettangolari.txt").write_bytes(b"  50.0\r\n")
    (source / "sezrett.bmp").write_bytes(b"BM1")

    def build():
        run = subprocess.run([cmake, f"-DSOURCE={source}", f"-DDEST={dest}",
                              f"-DDELIVERED={delivered}", "-P", script],
                             capture_output=True, text=True)
        check(run.returncode == 0, f"the copy fails: {run.stderr}")
        return run.stdout + run.stderr

    said = build()
    check((dest / "rettangolari.txt").read_bytes() == b"  50.0\r\n", "first copy")
    check("differ" not in said, "nothing to say on the first copy")

    (dest / "rettangolari.txt").write_bytes(b"  77.0\r\n")  # saved with the editor
    said = build()
    check((dest / "rettangolari.txt").read_bytes() == b"  77.0\r\n", "the user's archive kept")
    check("rettangolari.txt" in said and "differ" in said, f"the kept file is named: {said!r}")
    check("differ" not in build(), "said once, not at every build")

    (source / "rettangolari.txt").write_bytes(b"  60.0\r\n")
    (source / "sezrett.bmp").write_bytes(b"BM2")
    build()
    check((dest / "rettangolari.txt").read_bytes() == b"  77.0\r\n",
          "a new delivery does not overwrite the user's archive")
    check((dest / "sezrett.bmp").read_bytes() == b"BM2", "an untouched file follows the delivery")

    (dest / "rettangolari.txt").unlink()
    build()
    check((dest / "rettangolari.txt").read_bytes() == b"  60.0\r\n", "a removed file comes back")

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
