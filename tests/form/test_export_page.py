#!/usr/bin/python3
"""Opens an export's index.html in headless Chromium, as from a folder with no network,
and checks what EXPECTED.json says it must show.

Usage: test_export_page.py FOLDER EXPECTED.json   Exit 77 when no browser can be driven."""

import json
import os
import shutil
import sys
from urllib.parse import unquote, urlparse

try:
    from selenium import webdriver
    from selenium.webdriver.common.by import By
except ImportError:
    print("SKIP: python3-selenium is not installed")
    sys.exit(77)

if not shutil.which("chromedriver"):
    print("SKIP: chromium-driver is not installed")
    sys.exit(77)

folder, expected = os.path.abspath(sys.argv[1]), json.load(open(sys.argv[2], encoding="utf-8"))
o = webdriver.ChromeOptions()
for a in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--window-size=1280,1000"):
    o.add_argument(a)
d = webdriver.Chrome(options=o)
failed = []


def check(ok, what):
    if not ok:
        failed.append(what)
        print("FAIL: " + what)


try:
    d.get("file://" + os.path.join(folder, "index.html"))
    # Groups in order, each with its sections, each row with the school and the title.
    # A browser shows runs of blanks as one.
    squeeze = lambda t: " ".join(t.split())
    headings = [squeeze(h.text) for h in d.find_elements(By.CSS_SELECTOR, "#list h2, #list h3")]
    check(headings == [squeeze(h) for h in expected["headings"]], "headings %r" % headings)
    rows = [[td.text for td in tr.find_elements(By.TAG_NAME, "td")] for tr in d.find_elements(By.CSS_SELECTOR, "#list tbody tr")]
    check(rows == expected["rows"], "rows %r" % rows)
    for query, themes in expected["searches"]:
        box = d.find_element(By.ID, "search")
        box.clear()
        box.send_keys(query)
        shown = [a.text for a in d.find_elements(By.CSS_SELECTOR, "#list tbody a")]
        check(shown == themes, "search %r shows %r" % (query, shown))
    d.find_element(By.ID, "search").clear()
    d.execute_script("document.getElementById('search').dispatchEvent(new Event('input'))")
    for work in expected["works"]:
        d.find_element(By.LINK_TEXT, work["theme"]).click()
        value = lambda i: d.find_element(By.ID, i).get_attribute("value")
        for field in ("edt_group", "edt_section", "edt_theme", "edt_school", "edt_father", "edt_mother", "edt_work"):
            check(value(field) == work[field], "%s of %s: %r" % (field, work["theme"], value(field)))
        authors = [o.text for o in d.find_elements(By.CSS_SELECTOR, "#cb_autors option")]
        check(authors == work["authors"], "authors %r" % authors)
        links = d.find_elements(By.CSS_SELECTOR, "#filesbox a")
        names = [a.text for a in links]
        check(names == [x["name"] for x in work["documents"]], "documents %r" % names)
        for a, doc in zip(links, work["documents"]):
            path = unquote(urlparse(a.get_attribute("href")).path)
            check(path == os.path.join(folder, doc["file"]) and os.path.isfile(path), "link %s" % path)
        texts = [t.text for t in d.find_elements(By.CSS_SELECTOR, "#texts .text")]
        check(texts[:1] == [work["description"]], "description %r" % texts[:1])
        d.find_element(By.ID, "back").click()
    errors = [l for l in d.get_log("browser") if l.get("level") == "SEVERE"]
    check(not errors, "script errors %r" % errors)
finally:
    d.quit()
sys.exit(1 if failed else 0)
