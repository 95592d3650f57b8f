#!/usr/bin/env python3
"""Runs the Oracle conformance table (tests/engine/test_oracle_conformance.cpp) on a
PostgreSQL server through the adapter's PostgreSQL target, and reports the rows whose
result differs from Oracle's.

    scripts/pg-dialect-check.py BUILD_DIR -- PSQL_ARGUMENTS...

BUILD_DIR holds bin/pg-dialect-check (cmake --build BUILD_DIR --target pg-dialect-check);
the psql arguments name a scratch database with the orafce extension, e.g.
"-h /path/to/socket/dir -d scratch". Each row runs in a schema talvo made afresh.
Cells are compared as the engine shows them: numbers without trailing zeros nor a
zero before the point, rounded to 15 significant digits; dates as DD/MM/YYYY HH24:MI:SS.
"""
import decimal
import json
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TABLE = ROOT / "tests/engine/test_oracle_conformance.cpp"
# The SQLSTATEs the driver gives Oracle's numbers (the others stay unmapped).
ORACLE_CODES = {"22012": "ORA-01476", "22001": "ORA-12899", "22003": "ORA-01438", "23505": "ORA-00001",
                "23502": "ORA-01400", "23514": "ORA-02290", "42P01": "ORA-00942"}


def literals(text):
    """The C++ string literals of text, adjacent ones joined, as a list of groups."""
    groups, current, i, pending = [], None, 0, False
    while i < len(text):
        c = text[i]
        if c == '"':
            j, value = i + 1, []
            while text[j] != '"':
                if text[j] == "\\":
                    value.append({"n": "\n", "t": "\t", '"': '"', "\\": "\\"}[text[j + 1]])
                    j += 2
                else:
                    value.append(text[j])
                    j += 1
            current = (current or "") + "".join(value) if pending else "".join(value)
            if not pending:
                groups.append(None)
            groups[-1] = current
            pending, i = True, j + 1
        elif c == ",":
            pending, current, i = False, None, i + 1
        else:
            i += 1
    return groups


def conformance_rows():
    source = TABLE.read_text()
    fixture = literals(re.search(r'runAll\((".*?)\);\n    \}', source, re.S).group(1))[0]
    rows = []
    for match in re.finditer(r"Conformance\{(.*?)\}(?=[,)])", source, re.S):
        fields = literals(match.group(1))
        rows.append(fields + [""] * (4 - len(fields)))
    return fixture, rows


def translate(tool, statements):
    out = subprocess.run([tool], input="\n".join(statements) + "\n", capture_output=True, text=True, check=True)
    return [json.loads(line) for line in out.stdout.splitlines()]


def cell(text):
    if re.fullmatch(r"-?\d+(\.\d+)?", text):
        value = decimal.Context(prec=15).create_decimal(decimal.Decimal(text))
        shown = format(value.normalize(), "f")
        shown = shown.rstrip("0").rstrip(".") if "." in shown else shown
        return re.sub(r"^(-?)0\.", r"\1.", shown)
    date = re.fullmatch(r"(\d{4})-(\d\d)-(\d\d) (\d\d:\d\d:\d\d)", text)
    if date:
        return f"{date[3]}/{date[2]}/{date[1]} {date[4]}"
    return text


def run(psql, script):
    out = subprocess.run(["psql", "-X", "-q", "-A", "-t", "-F", "\t", "-v", "ON_ERROR_STOP=1", "-v", "VERBOSITY=verbose"]
                         + psql, input=script, capture_output=True, text=True)
    return out.returncode, out.stdout, out.stderr


def main():
    build, psql = Path(sys.argv[1]), sys.argv[sys.argv.index("--") + 1:]
    fixture, rows = conformance_rows()
    mismatches = 0
    for name, statement, expected, setup in rows:
        setup_sql = [s for s in fixture.split(";") + setup.split(";") if s.strip()]
        translated = translate(build / "bin/pg-dialect-check", setup_sql + [statement])
        failed_setup = [t["error"] for t in translated[:-1] if "error" in t]
        last = translated[-1]
        verdict = None
        if failed_setup:
            verdict = "setup refused: " + failed_setup[0]
        elif expected.startswith("refused: "):
            if "error" not in last or expected[len("refused: "):] not in last["error"]:
                verdict = "not refused: " + json.dumps(last)
        elif "error" in last:
            verdict = "refused: " + last["error"]
        if verdict is None and not expected.startswith("refused: "):
            prefix = "SET client_min_messages TO warning;\nSET search_path TO public, oracle;\n" \
                     "DROP SCHEMA IF EXISTS talvo CASCADE;\n"
            body = "".join(s + ";\n" for t in translated[:-1] for s in t["sql"])
            rc, out, err = run(psql, prefix + body + "\\echo @@@\n" + "".join(s + ";\n" for s in last["sql"]))
            result = out.split("@@@\n", 1)[1] if "@@@\n" in out else None
            if result is None:
                verdict = "setup failed: " + err.strip()
            elif expected.startswith("ORA-"):
                state = re.search(r"ERROR:\s+([0-9A-Z]{5})", err)
                code = ORACLE_CODES.get(state[1]) if state else None
                if rc == 0:
                    verdict = "no error: " + result.strip()
                elif code != expected:
                    verdict = f"error {state[1] if state else '?'} ({code or 'no Oracle number'}): " + err.strip().splitlines()[0]
            elif expected.endswith("afetada(s)."):
                if rc != 0:
                    verdict = "failed: " + err.strip()
            else:
                shown = "\n".join("\t".join(cell(c) for c in line.split("\t")) for line in result.rstrip("\n").split("\n"))
                if rc != 0:
                    verdict = "failed: " + err.strip()
                elif shown != expected:
                    verdict = f"gave {shown!r}, Oracle gives {expected!r}"
        if verdict:
            mismatches += 1
            print(f"MISMATCH {name}: {statement}\n    {verdict}")
    print(f"{len(rows) - mismatches} of {len(rows)} rows give Oracle's result")
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
