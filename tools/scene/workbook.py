"""The workbook's sheet sources (assets/workbook/*.tsv) as lists of rows, so that the scene has one
card per record and one template per customer kind."""

import csv
import os


def read_sheet(workbook_dir, sheet):
    path = os.path.join(workbook_dir, sheet + ".tsv")
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE))
    return [{k: (v[1:] if v.startswith("'") else v) for k, v in row.items()} for row in rows]


class Workbook:
    def __init__(self, workbook_dir):
        self.games = read_sheet(workbook_dir, "游戏表")
        self.facilities = read_sheet(workbook_dir, "辅助设施表")
        self.staff = read_sheet(workbook_dir, "员工表")
        self.activities = read_sheet(workbook_dir, "活动表")
        self.customers = read_sheet(workbook_dir, "顾客表")
        self.machines = read_sheet(workbook_dir, "游戏主机升级")
