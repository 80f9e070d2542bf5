#!/usr/bin/python3
"""Drives Signup.html in a real browser: the page's work file must be the bytes
lumo-tool write-work makes, its checks must give the data-entry program's messages,
and a pupil must be able to fill it in and save it through the visible form.

Usage: test_form_page.py LUMO_TOOL WORKDIR
Exit 77 (skipped) when no browser can be driven."""

import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

try:
    from selenium import webdriver
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError:
    print("SKIP: python3-selenium is not installed")
    sys.exit(77)

TOOL, WORK = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
MANDATORY = "Заполнены не все обязательные поля"


def run_tool(*args):
    subprocess.run([TOOL, *args], cwd=WORK, check=True)


def setup_workdir():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    # The built-in configuration with one section that takes no supervisors.
    src = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "config.txt")
    config = open(src, "rb").read()
    assert b"[noteacher]\r\n[/noteacher]" in config
    config = config.replace(b"[noteacher]\r\n[/noteacher]", b"[noteacher]\r\n9\r\n[/noteacher]")
    open(os.path.join(WORK, "config.txt"), "wb").write(config)
    run_tool("form", "Signup.html")


def author(surname, name, second, **extra):
    r = [surname, name, second] + [""] * 22
    for i, v in extra.get("fields", {}).items():
        r[i] = v
    return r


def cases(group_of):
    """Works as write-work takes them; attachments as (name, bytes)."""
    full = author("ПЕТРОВА", "Анна", "Сергеевна", fields={
        3: "01.02.2009", 4: "(351)123-45-67", 5: "ул. Ленина, 1", 6: "МОУ лицей №5", 7: "9 класс",
        8: "-1", 13: "Петров", 14: "Сергей", 15: "Иванович", 16: "(___)765-43-21",
        17: "Петрова", 18: "Ольга", 19: "Ивановна", 21: "anna@example.ru", 22: "МОУ", 23: "лицей", 24: "5"})
    return [
        ("cyrillic, attachments, multi-line texts", {
            "group": group_of("1.2"), "section": "1.2", "theme": "Ёмкость «конденсатора» №2 — опыт",
            "texts": {"description": "строка 1\nстрока 2\n", "science": "a\r\nb\r\n\r\nc", "problem": "",
                      "result": "[группа] в скобках остаётся", "dis": "\n"},
            "authors": [full],
            "supervisors": [["Сидоров", "Пётр", "Ильич", "учитель физики", "", ""],
                            ["Кузнецова", "Мария", "Петровна", "учитель химии", "(351)000-00-00", ""]],
        }, [("Отчёт.doc", bytes(range(256)) * 3 + b"\x00" * 127), ("empty.doc", b""),
            ("one line.bin", bytes(range(127))), ("REPORT2.DOC", bytes(range(128)))]),
        ("latin, empty texts, a direction code", {
            "group": group_of("12"), "section": "12", "theme": "Plain Latin title",
            "authors": [["SMITH", "John"]],
        }, []),
        ("a section with its standard theme", {
            "group": group_of("7"), "section": "7", "theme": "replaced by the fixed theme",
            "texts": {"perspectives": "x"}, "authors": [author("ИВАНОВ", "Иван", "Иванович")],
            "supervisors": [["Орлова", "Вера", "Павловна", "педагог", "", ""]],
        }, [("a.txt", b"A")]),
        ("a section without supervisors", {
            "group": group_of("9"), "section": "9", "theme": "",
            "authors": [author("ЛИ", "Мин", "")], "supervisors": [["Орлова", "Вера", "Павловна", "педагог", "", ""]],
        }, []),
    ]


def write_work(tmp, work, attachments):
    entries = []
    for name, data in attachments:
        path = os.path.join(tmp, name)
        open(path, "wb").write(data)
        entries.append({"name": name, "file": path})
    spec = dict(work, attachments=entries)
    js, out = os.path.join(tmp, "work.json"), os.path.join(tmp, "work.ldx")
    open(js, "w", encoding="utf-8").write(json.dumps(spec, ensure_ascii=False))
    run_tool("write-work", js, out)
    return open(out, "rb").read()


def page_json(work, attachments):
    return dict(work, attachments=[{"name": n, "base64": base64.b64encode(d).decode()} for n, d in attachments])


class Page:
    def __init__(self, driver, downloads):
        self.d = driver
        self.downloads = downloads

    def open(self):
        self.d.get("file://" + os.path.join(WORK, "Signup.html"))

    def js(self, script, *args):
        return self.d.execute_script(script, *args)

    def work_file_bytes(self):
        got = self.js("var b = lumoForm.workFileBytes(); return b === null ? null : Array.from(b);")
        return None if got is None else bytes(got)

    def load(self, data):
        return self.js("return lumoForm.load(new Uint8Array(arguments[0]));", list(data))

    def by_label(self, text, scope=None):
        scope = scope or self.d
        label = scope.find_element(By.XPATH, ".//label[normalize-space()='%s']" % text)
        return self.d.find_element(By.ID, label.get_attribute("for"))

    def click(self, element_id):
        # As a person would: scrolled clear of the bar fixed at the bottom.
        e = self.d.find_element(By.ID, element_id)
        self.js("arguments[0].scrollIntoView({block: 'center'});", e)
        e.click()

    def message(self):
        """The text of the open message box, which is then closed with its OK."""
        for _ in range(50):
            if self.js("return document.getElementById('dlg_message').open"):
                text = self.d.find_element(By.ID, "message_text").text
                self.click("message_ok")
                return text
            time.sleep(0.1)
        return None


def check_bytes_equal_write_work(page, tmp, group_of):
    for title, work, attachments in cases(group_of):
        expected = write_work(tmp, work, attachments)
        page.open()
        page.js("lumoForm.fill(arguments[0]);", page_json(work, attachments))
        assert page.js("return lumoForm.errors();") == [], title
        assert page.work_file_bytes() == expected, "fill + workFileBytes differ from write-work: " + title
        # What the program writes, the page reads back and writes again unchanged.
        page.open()
        assert page.load(expected) is True, title
        assert page.work_file_bytes() == expected, "load + workFileBytes differ: " + title


def check_validations(page, group_of):
    base = {"group": group_of("1.2"), "section": "1.2", "theme": "Тема", "authors": [author("А", "Б", "В")]}
    table = [
        ("no group", dict(base, group=0), [MANDATORY]),
        ("no section", dict(base, section=""), [MANDATORY]),
        ("no theme", dict(base, theme="  "), [MANDATORY]),
        ("no author", dict(base, authors=[]), [MANDATORY]),
        ("a character the code page lacks in the theme", dict(base, theme="Тема ✓"),
         ['Поле "Тема вашей научной работы" содержит символ «✓», который нельзя сохранить. Замените или удалите его.']),
        ("one beyond the basic plane in a text", dict(base, texts={"hyp": "гипотеза 😀"}),
         ['Поле "5. Гипотеза" содержит символ «😀», который нельзя сохранить. Замените или удалите его.']),
        ("a line that reads as a tag line", dict(base, texts={"science": "текст\n  [/DATA] \nещё"}),
         ["Поле \"2. Тема в науке\" содержит строку «[/DATA]», которая совпадает со служебной строкой файла работы "
         "и испортила бы его. Измените эту строку, например уберите квадратные скобки."]),
        ("a numbered tag line in an author's field", dict(base, authors=[author("[a1]", "Б", "В")]),
         ["Поле \"Фамилия\" содержит строку «[a1]», которая совпадает со служебной строкой файла работы "
         "и испортила бы его. Измените эту строку, например уберите квадратные скобки."]),
        ("brackets that are no tag line", dict(base, theme="[data] 5", texts={"con": "[итог]\n[ data ]"}), []),
        ("both kinds, in the program's order", dict(base, theme="", texts={"description": "x ✓"}),
         ['Поле "1. Тема" содержит символ «✓», который нельзя сохранить. Замените или удалите его.', MANDATORY]),
    ]
    for title, work, expected in table:
        page.open()
        page.js("lumoForm.fill(arguments[0]);", work)
        assert page.js("return lumoForm.errors();") == expected, title
        assert (page.work_file_bytes() is None) == bool(expected), title
    # The save button shows the first message, as the program's box does.
    page.open()
    page.js("lumoForm.fill(arguments[0]);", dict(base, authors=[]))
    page.click("btn_save")
    assert page.message() == MANDATORY
    # A file that is no work file is refused and the form is kept.
    page.js("lumoForm.fill(arguments[0]);", base)
    assert page.load(b"[level]\r\ns\r\n[/level]\r\n") is False
    assert page.js("return lumoForm.errors();") == []


def check_typing_and_saving(page, tmp, group_of):
    group = group_of("1.2")
    doc = os.path.join(tmp, "Работа.doc")
    content = bytes((i * 7) % 256 for i in range(127 * 8192 + 300))  # more than one encoding chunk
    open(doc, "wb").write(content)
    page.open()
    d = page.d
    # Nothing can be typed before an age group is chosen.
    assert not page.by_label("Тема вашей научной работы:").is_enabled()
    locked = [p["tag"] for p in page.js("return LUMO_DATA.pages;") if p["locked"]]
    assert locked == ["description", "result", "perspectives"], locked
    assert not d.find_element(By.ID, "mm_result").is_enabled()
    assert d.find_element(By.ID, "mm_science").is_enabled()
    page.click("group%d" % group)
    assert d.find_element(By.ID, "mm_result").is_enabled()
    page.by_label("Тема вашей научной работы:").send_keys("Солнечная батарея")
    # The section tree, by keyboard alone.
    page.click("lbl_changeSect")
    tree = d.find_element(By.ID, "SectTreeView")
    for _ in range(200):
        if page.js("var s = document.querySelector('#SectTreeView [aria-selected=true]'); return s && s.dataset.code;") == "1.2":
            break
        d.switch_to.active_element.send_keys(Keys.ARROW_DOWN)
    d.switch_to.active_element.send_keys(Keys.ENTER)
    assert d.find_element(By.ID, "edt_sect").get_attribute("value").startswith("(1.2) ")
    # The author dialog checks what the program checks.
    page.click("lbl_addAutor")
    dialog = d.find_element(By.ID, "dlg_child")
    page.by_label("Фамилия:", dialog).send_keys("сергеев")
    page.by_label("Имя:", dialog).send_keys("пётр")
    page.by_label("Отчество:", dialog).send_keys("ильич")
    page.by_label("Тип:", dialog).send_keys("МОУ")
    page.by_label("Наименование:", dialog).send_keys("школа")
    page.by_label("Номер (если есть):", dialog).send_keys("12")
    page.by_label("Телефон:", dialog).send_keys("3511234567")
    page.click("child_ok")
    assert page.message() == MANDATORY  # no class chosen yet
    page.by_label("Класс/курс,группа:", dialog).send_keys("10 класс")
    mother = d.find_element(By.XPATH, "//fieldset[legend='Мать']")
    page.by_label("Фамилия:", mother).send_keys("Сергеева")
    page.click("child_ok")
    assert page.message() == MANDATORY  # the mother's other names are missing
    page.by_label("Фамилия:", mother).clear()
    page.click("child_ok")
    assert not page.js("return document.getElementById('dlg_child').open")
    page.click("lbl_addAutor")
    assert page.message() == "Возможно добавить лишь одного автора"
    page.click("lbl_editTeacher")
    assert page.message() == "Не выбран руководитель"
    page.click("lbl_addTeacher")
    dialog = d.find_element(By.ID, "dlg_teach")
    for label, text in [("Фамилия:", "орлова"), ("Имя:", "вера"), ("Отчество:", "павловна"), ("Должность:", "учитель")]:
        page.by_label(label, dialog).send_keys(text)
    page.click("teach_ok")
    page.by_label("1. Тема").send_keys("Первая строка\nвторая")
    d.find_element(By.ID, "fileInput").send_keys(doc)
    for _ in range(100):
        if page.js("return document.getElementById('lv_files').options.length") == 1:
            break
        time.sleep(0.1)
    page.click("btn_save")
    assert page.message() == "Успешно сохранено\nБраузер сохранил файл LumoDataFile.ldx в папку загрузок. Отдайте этот файл координатору."
    saved = os.path.join(page.downloads, "LumoDataFile.ldx")
    for _ in range(100):
        if os.path.exists(saved) and not [f for f in os.listdir(page.downloads) if f.endswith(".crdownload")]:
            break
        time.sleep(0.1)
    got = open(saved, "rb").read()
    os.remove(saved)
    expected = write_work(tmp, {
        "group": group, "section": "1.2", "theme": "Солнечная батарея",
        "texts": {"description": "Первая строка\nвторая"},
        "authors": [author("СЕРГЕЕВ", "Пётр", "Ильич", fields={
            4: "(351)123-45-67", 6: "МОУ школа №12", 7: "10 класс", 22: "МОУ", 23: "школа", 24: "12"})],
        "supervisors": [["Орлова", "Вера", "Павловна", "учитель", "", ""]],
    }, [("Работа.doc", content)])
    assert got == expected, "the saved download differs from write-work"


def chromium(downloads):
    if not shutil.which("chromedriver"):
        return None, "chromium-driver is not installed"
    o = webdriver.ChromeOptions()
    for a in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--window-size=1280,1000"):
        o.add_argument(a)
    o.add_experimental_option("prefs", {"download.default_directory": downloads, "download.prompt_for_download": False})
    driver = webdriver.Chrome(options=o)
    driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    return driver, None


def firefox(downloads):
    if not (shutil.which("geckodriver") and (shutil.which("firefox-esr") or shutil.which("firefox"))):
        return None, "Firefox ESR with geckodriver is not installed"
    o = webdriver.FirefoxOptions()
    o.add_argument("-headless")
    o.set_preference("browser.download.folderList", 2)
    o.set_preference("browser.download.dir", downloads)
    o.set_preference("browser.helperApps.neverAsk.saveToDisk", "application/octet-stream")
    return webdriver.Firefox(options=o), None


def main():
    setup_workdir()
    ran, failed = 0, 0
    for name, start in (("Chromium", chromium), ("Firefox", firefox)):
        tmp = tempfile.mkdtemp(dir=WORK)
        downloads = os.path.join(tmp, "downloads")
        os.makedirs(downloads)
        driver, why = start(downloads)
        if driver is None:
            print("SKIP %s: %s" % (name, why))
            continue
        ran += 1
        page = Page(driver, downloads)
        try:
            page.open()
            groups = page.js("return LUMO_DATA.groups;")

            def group_of(code):
                def holds(nodes):
                    return any(n["code"] == code or holds(n["children"]) for n in nodes)
                return next(g["number"] for g in groups if holds(g["tree"]))

            for check in (check_bytes_equal_write_work, check_validations, check_typing_and_saving):
                args = (page, group_of) if check is check_validations else (page, tmp, group_of)
                try:
                    check(*args)
                    print("PASS %s: %s" % (name, check.__name__))
                except Exception:
                    failed += 1
                    print("FAIL %s: %s" % (name, check.__name__))
                    traceback.print_exc()
            logs = driver.get_log("browser") if name == "Chromium" else []
            errors = [l for l in logs if l.get("level") == "SEVERE"]
            if errors:
                failed += 1
                print("FAIL %s: script errors %s" % (name, errors))
        finally:
            driver.quit()
    if ran == 0:
        sys.exit(77)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
