#!/usr/bin/env python3
"""The JSON documents zarvo-cli writes follow the schemas of docs/.

Usage: validate_table_schemas.py ZARVO_CLI DOCS_DIR

Imports a table holding the hard texts into a fresh program folder, writes one table with
`export NAME FILE.json` (with the parameters) and every file with `export-all`, and validates
them against docs/table.schema.json and docs/all-tables.schema.json (JSON Schema 2020-12,
Debian's python3-jsonschema). Then checks that the schemas refuse what the import refuses, so
that a schema that accepts anything fails here too.
"""

import copy
import json
import os
import subprocess
import sys
import tempfile

import jsonschema

TABLE_ID = "https://schemas.zarvo.invalid/table.schema.json"


def empty_row(code, key, type_=""):
    return {"code": code, "key": key, "type": type_, "name": "", "display": "", "folder": "",
            "mp3Name": "", "cancels": [""] * 5, "notice": "", "voices": [""] * 8}


def source_table():
    call = empty_row("12E01", "1", "呼叫")
    call.update(name=" 8'1", display="闪烁", folder="VAVOR_00", mp3Name="001.mp3",
                notice="/srv/语音/\"提示\", 音.mp3",
                voices=["/srv/a\\b.mp3", "/srv/\U0001F600.mp3", "", "", "", "", "", "/srv/8.mp3"])
    cancel = empty_row("12E01", "2", "取消其他")
    cancel["cancels"] = ["大厅", " 8'1", "", "=1", ""]
    return {"format": "zarvo-table", "version": 1,
            "rows": [call, cancel, empty_row("00123", "3", "取消自身"), empty_row("0000F", "1")]}


def validators(docs):
    with open(os.path.join(docs, "table.schema.json"), encoding="utf-8") as f:
        table = json.load(f)
    with open(os.path.join(docs, "all-tables.schema.json"), encoding="utf-8") as f:
        everything = json.load(f)
    for schema in (table, everything):
        jsonschema.Draft202012Validator.check_schema(schema)
    def make(schema):
        try:  # jsonschema 4.18 and later
            from referencing import Registry, Resource
            registry = Registry().with_resource(TABLE_ID, Resource.from_contents(table))
            return jsonschema.Draft202012Validator(schema, registry=registry)
        except (ImportError, TypeError):  # Debian 12's 4.10
            resolver = jsonschema.RefResolver.from_schema(schema, store={TABLE_ID: table})
            return jsonschema.Draft202012Validator(schema, resolver=resolver)
    return make(table), make(everything)


def main():
    cli, docs = sys.argv[1], sys.argv[2]
    table_validator, all_validator = validators(docs)
    failures = []

    with tempfile.TemporaryDirectory() as tmp:
        def zarvo(*args):
            run = subprocess.run([cli, "--home", os.path.join(tmp, "home"), *args],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                sys.exit("zarvo-cli %s failed:\n%s%s" % (" ".join(args), run.stdout, run.stderr))

        source = os.path.join(tmp, "source.json")
        with open(source, "w", encoding="utf-8") as f:
            json.dump(source_table(), f, ensure_ascii=False)
        zarvo("import", source, "大厅")
        zarvo("import", source, "二楼")
        zarvo("export", "大厅", os.path.join(tmp, "table.json"))
        zarvo("export-all", os.path.join(tmp, "all.json"))
        with open(os.path.join(tmp, "table.json"), encoding="utf-8") as f:
            table = json.load(f)
        with open(os.path.join(tmp, "all.json"), encoding="utf-8") as f:
            everything = json.load(f)

    if "parameters" not in table:
        failures.append("the export carries no parameters")
    if len(everything["files"]) != 2:
        failures.append("export-all holds %d files, not 2" % len(everything["files"]))
    for what, validator, document in (("export", table_validator, table),
                                      ("export-all", all_validator, everything)):
        for error in validator.iter_errors(document):
            failures.append("%s: %s at %s" % (what, error.message, list(error.absolute_path)))

    # What the import refuses, the schemas refuse too.
    def broken(change):
        document = copy.deepcopy(table)
        change(document)
        return document

    refused = {
        "a code of four digits": lambda d: d["rows"][0].update(code="1234"),
        "a key G": lambda d: d["rows"][0].update(key="G"),
        "an unknown type": lambda d: d["rows"][0].update(type="叫"),
        "a display text of five characters": lambda d: d["rows"][0].update(name="ABCDE"),
        "a line feed in a display text": lambda d: d["rows"][0].update(name="a\nb"),
        "a voice folder outside the grid's form": lambda d: d["rows"][0].update(folder="../../x"),
        "a voice file outside the grid's form": lambda d: d["rows"][0].update(mp3Name="1.mp3"),
        "four cancel texts": lambda d: d["rows"][1].update(cancels=["", "", "", ""]),
        "a missing member": lambda d: d["rows"][0].pop("notice"),
        "a volume of 10": lambda d: d["parameters"].update(sound=10),
        "another version": lambda d: d.update(version=2),
    }
    for what, change in refused.items():
        if table_validator.is_valid(broken(change)):
            failures.append("the table schema accepts %s" % what)
    with_parameters = copy.deepcopy(everything)
    with_parameters["files"][0]["table"]["parameters"] = table["parameters"]
    empty_name = copy.deepcopy(everything)
    empty_name["files"][0]["name"] = ""
    for what, document in (("parameters in a file's table", with_parameters),
                           ("an empty name", empty_name)):
        if all_validator.is_valid(document):
            failures.append("the all-tables schema accepts %s" % what)

    for failure in failures:
        print("FAILED:", failure)
    if failures:
        return 1
    print("the exports follow docs/table.schema.json and docs/all-tables.schema.json")
    return 0


if __name__ == "__main__":
    sys.exit(main())
