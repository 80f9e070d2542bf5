(function () {
  'use strict';

  var D = window.LUMO_DATA;
  var M = D.messages;
  var AUTHOR_FIELDS = 25, TEACHER_FIELDS = 6, LINE_BYTES = 127;
  var EMPTY_SECTION = 'Нажмите ссылку изменить...';
  var FILE_NAME = 'LumoDataFile.ldx';

  function $(id) { return document.getElementById(id); }

  // ---- Code page 1251, through the table the program itself uses ----
  var toByte = new Map();
  var fromByte = new Array(256);
  (function () {
    for (var b = 0; b < 0x80; ++b) fromByte[b] = String.fromCharCode(b);
    for (var i = 0; i < 128; ++i) {
      fromByte[0x80 + i] = String.fromCharCode(D.codePage[i]);
      toByte.set(D.codePage[i], 0x80 + i);
    }
  })();

  function byteOf(code) {
    if (code < 0x80) return code;
    var b = toByte.get(code);
    return b === undefined ? -1 : b;
  }

  // The first character the code page cannot hold (a whole character, also beyond the
  // basic plane), or null.
  function firstUnencodable(text) {
    for (var i = 0; i < text.length; ++i)
      if (byteOf(text.charCodeAt(i)) < 0) return String.fromCodePoint(text.codePointAt(i));
    return null;
  }

  function encode(text) {
    var out = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) {
      var b = byteOf(text.charCodeAt(i));
      if (b < 0) throw new Error('unencodable');
      out[i] = b;
    }
    return out;
  }

  function decode(bytes, from, to) {
    var s = '';
    for (var i = from; i < to; i += 4096) {
      var part = [];
      for (var j = i; j < Math.min(to, i + 4096); ++j) part.push(fromByte[bytes[j]]);
      s += part.join('');
    }
    return s;
  }

  function fill1(template, field, character, name) {
    return template.replace('\x01', field === undefined ? '' : field)
      .replace('\x02', character === undefined ? '' : character)
      .replace('\x03', name === undefined ? '' : name);
  }

  // ---- The rules of the form ----
  var standardThemes = D.standardThemes;
  var textTitles = {};
  D.pages.forEach(function (p) { textTitles[p.tag] = p.caption; });

  function standardTheme(code) {
    return code && Object.prototype.hasOwnProperty.call(standardThemes, code) ? standardThemes[code] : null;
  }
  function isNoTeacher(code) { return code !== '' && D.noTeacher.indexOf(code) >= 0; }
  function trimControl(s) { return s.replace(/^[\x00-\x20]+|[\x00-\x20]+$/g, ''); }
  function trimBlanks(s) { return s.replace(/^ +| +$/g, ''); }
  function asciiLower(s) { return s.replace(/[A-Z]/g, function (c) { return c.toLowerCase(); }); }
  function oneLine(s) { return s.replace(/[\r\n]/g, ' '); }

  // The text broken at CR LF, LF or CR; no empty line after a final break.
  function splitLines(text) {
    var lines = text.split(/\r\n|\n|\r/);
    if (lines.length && lines[lines.length - 1] === '') lines.pop();
    return lines;
  }

  var tagNames = new Set(D.tagNames);
  var numbered = new RegExp('^(' + D.numberedTags.join('|') + ')[0-9]+$');
  // A line a reader of the work or school file would take for one of its tag lines.
  function readsAsTagLine(line) {
    var t = asciiLower(trimControl(line));
    var m = /^\[\/?([^\]]*)\]$/.exec(t);
    return !!m && (tagNames.has(m[1]) || numbered.test(m[1]));
  }

  function personLine(r) { return r[0] + ' ' + r[1] + ' ' + r[2]; }
  function documentKey(name) { return asciiLower(name.trim()); }
  function blank(s) { return trimBlanks(s) === ''; }

  function firstMissingAuthorField(r) {
    var order = [0, 1, 2, 6, 7];
    for (var i = 0; i < order.length; ++i) if (blank(r[order[i]])) return order[i];
    var firsts = [17, 13];
    for (var f = 0; f < 2; ++f) {
      var a = firsts[f];
      if (blank(r[a]) && blank(r[a + 1]) && blank(r[a + 2])) continue;
      for (var k = a; k < a + 3; ++k) if (blank(r[k])) return k;
    }
    return -1;
  }
  function firstMissingTeacherField(r) {
    for (var i = 0; i < 4; ++i) if (blank(r[i])) return i;
    return -1;
  }

  function properName(s) { return s ? s.charAt(0).toUpperCase() + s.slice(1).toLowerCase() : s; }
  function firstUpper(s) { return s ? s.charAt(0).toUpperCase() + s.slice(1) : s; }
  function composeInstitution(type, name, number) {
    return type + ' ' + name + (number.trim() ? ' №' + number : '');
  }

  // ---- State: what a save writes ----
  function emptyState() {
    var texts = {};
    D.textTags.forEach(function (t) { texts[t] = []; });
    return { group: 0, section: '', theme: '', texts: texts, authors: [], supervisors: [], files: [] };
  }
  var state = emptyState();

  function padded(list, n) {
    var r = [];
    for (var i = 0; i < n; ++i) r.push(list && i < list.length && list[i] != null ? String(list[i]) : '');
    return r;
  }

  // Titles of record fields, as the dialogs name them in messages.
  function fieldTitles(formId, n, fallback) {
    var titles = padded([], n).map(function () { return fallback; });
    $(formId).querySelectorAll('[data-tag]').forEach(function (e) { titles[+e.dataset.tag] = e.dataset.title; });
    return titles;
  }
  var authorTitles, teacherTitles;

  // What the save would refuse, in the order the program looks: each message once.
  function problems() {
    var out = [];
    function push(message, focus) {
      for (var i = 0; i < out.length; ++i) if (out[i].message === message) return;
      out.push({ message: message, focus: focus });
    }
    function checkText(value, title, focus) {
      var bad = firstUnencodable(value);
      if (bad) { push(fill1(M.unencodable, title, bad), focus); return; }
      var lines = value.split('\n');
      for (var i = 0; i < lines.length; ++i)
        if (readsAsTagLine(lines[i])) { push(fill1(M.tagLine, title, undefined, trimControl(lines[i])), focus); return; }
    }
    var fixed = standardTheme(state.section);
    if (fixed === null) checkText(oneLine(state.theme), 'Тема вашей научной работы', function () { $('edt_theme').focus(); });
    D.pages.forEach(function (p) {
      checkText(state.texts[p.tag].join('\n'), p.caption, function () { $('mm_' + p.tag).focus(); });
    });
    checkText(oneLine(state.section), 'Секция(симпозиум)', function () { $('lbl_changeSect').focus(); });
    state.authors.forEach(function (r, k) {
      r.forEach(function (v, i) { checkText(oneLine(v), authorTitles[i], function () { editAuthor(k); }); });
    });
    if (!isNoTeacher(state.section))
      state.supervisors.forEach(function (r, k) {
        r.forEach(function (v, i) { checkText(oneLine(v), teacherTitles[i], function () { editTeacher(k); }); });
      });
    state.files.forEach(function (f) {
      var bad = firstUnencodable(f.name);
      if (bad) push(fill1(M.fileNameUnencodable, undefined, bad, f.name), function () { $('lv_files').focus(); });
    });
    if (state.group < 1) push(M.mandatory, function () { focusGroup(); });
    else if (trimControl(state.section) === '') push(M.mandatory, function () { openSections(); });
    else if (trimControl(oneLine(state.theme)) === '' && fixed === null) push(M.mandatory, function () { $('edt_theme').focus(); });
    else if (state.authors.length === 0) push(M.mandatory, function () { addAuthor(); });
    return out;
  }

  // ---- The writer: the program's work file layout, byte for byte ----
  var HEX = new Uint8Array(512);
  (function () {
    var d = '0123456789ABCDEF';
    for (var b = 0; b < 256; ++b) { HEX[2 * b] = d.charCodeAt(b >> 4); HEX[2 * b + 1] = d.charCodeAt(b & 15); }
  })();

  // Hex lines of 127 bytes each, every line ending in CR LF.
  function hexLines(bytes, from, to) {
    var n = to - from, lines = Math.ceil(n / LINE_BYTES);
    var out = new Uint8Array(n * 2 + lines * 2), o = 0;
    for (var i = from; i < to; i += LINE_BYTES) {
      var end = Math.min(to, i + LINE_BYTES);
      for (var j = i; j < end; ++j) { var h = bytes[j] * 2; out[o++] = HEX[h]; out[o++] = HEX[h + 1]; }
      out[o++] = 13; out[o++] = 10;
    }
    return out;
  }

  var CRLF = new Uint8Array([13, 10]);
  var HEX_CHUNK = LINE_BYTES * 8192;

  // Yields [text, percent] as it goes; parts receive the file's bytes in order.
  function* writeWork(parts) {
    var rec = {
      group: state.group, section: state.section, theme: state.theme,
      supervisors: isNoTeacher(state.section) ? [] : state.supervisors
    };
    var fixed = standardTheme(rec.section);
    if (fixed !== null) rec.theme = fixed;
    var text = [];
    function line(s) { text.push(s, '\r\n'); }
    function flush() { if (text.length) { parts.push(encode(text.join(''))); text = []; } }
    function field(tag, value) { line('[' + tag + ']'); line(oneLine(value)); line('[/' + tag + ']'); }
    yield [M.writingPersonal, -1];
    line('[level]'); line('w'); line('[/level]'); line('[w]'); line('[data]');
    field('group', String(rec.group));
    field('section', rec.section);
    field('theme', rec.theme);
    D.textTags.forEach(function (tag) {
      var lines = state.texts[tag];
      line('[' + tag + ']');
      if (!lines.length) line('');
      lines.forEach(line);
      line('[/' + tag + ']');
    });
    function record(tag, r) { line('[' + tag + ']'); r.forEach(function (v) { line(oneLine(v)); }); line('[/' + tag + ']'); }
    state.authors.forEach(function (r, i) { record('a' + (i + 1), r); });
    rec.supervisors.forEach(function (r, i) { record('t' + (i + 1), r); });
    line('[/data]'); line('[files]');
    var k = 1;
    var skipped = [];
    for (var f = 0; f < state.files.length; ++f) {
      var row = state.files[f];
      yield [M.processingFile + row.name, -1];
      var size = row.stored ? row.stored.length : row.bytes.length;
      if (size === 0) { skipped.push(row.name); continue; }
      line('[f' + k + ']'); field('name', row.name); line('[data]');
      flush();
      if (row.stored) {
        for (var s = 0; s < row.stored.length; ++s) { parts.push(row.stored[s]); parts.push(CRLF); }
      } else {
        for (var at = 0; at < size; at += HEX_CHUNK) {
          parts.push(hexLines(row.bytes, at, Math.min(size, at + HEX_CHUNK)));
          yield [M.savingFile + row.name, Math.floor(Math.min(size, at + HEX_CHUNK) * 100 / size)];
        }
      }
      line('[/data]'); line('[/f' + k + ']');
      ++k;
    }
    line('[/files]'); line('[/w]');
    flush();
    return skipped;
  }

  function concat(parts) {
    var n = 0;
    parts.forEach(function (p) { n += p.length; });
    var out = new Uint8Array(n), o = 0;
    parts.forEach(function (p) { out.set(p, o); o += p.length; });
    return out;
  }

  function workFileBytes() {
    if (problems().length) return null;
    var parts = [];
    var it = writeWork(parts);
    while (!it.next().done) { /* the whole file at once */ }
    return concat(parts);
  }

  function nextFrame() { return new Promise(function (r) { setTimeout(r, 0); }); }

  function showProgress(text, percent) {
    $('progress').classList.remove('hidden');
    $('progressText').textContent = text;
    var bar = $('progressBar');
    if (percent < 0) bar.removeAttribute('value'); else bar.value = percent;
  }
  function hideProgress() { $('progress').classList.add('hidden'); }

  var busy = false;
  async function save() {
    if (busy) return;
    var found = problems();
    if (found.length) { await message(found[0].message); found[0].focus(); return; }
    busy = true;
    setBusy(true);
    var parts = [], skipped = [];
    try {
      var it = writeWork(parts), step;
      while (!(step = it.next()).done) { showProgress(step.value[0], step.value[1]); await nextFrame(); }
      skipped = step.value;
    } finally {
      hideProgress();
      setBusy(false);
      busy = false;
    }
    var url = URL.createObjectURL(new Blob(parts, { type: 'application/octet-stream' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = FILE_NAME;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    if (skipped.length) await message(M.notStored + skipped.join('\n'));
    await message(M.saved + '\n' + M.downloaded);
  }

  function setBusy(on) {
    ['btn_save', 'btn_load'].forEach(function (id) { $(id).disabled = on || (id === 'btn_save' && state.group < 1); });
    document.body.setAttribute('aria-busy', on ? 'true' : 'false');
  }

  // ---- Reading a work file ----
  function splitByteLines(bytes) {
    var lines = [], start = 0, n = bytes.length;
    while (start < n) {
      var e = bytes.indexOf(10, start);
      var stop = e < 0 ? n : e;
      var end = stop > start && bytes[stop - 1] === 13 ? stop - 1 : stop;
      lines.push(bytes.subarray(start, end));
      start = stop + 1;
      if (e < 0) break;
    }
    return lines;
  }

  // The tag a line opens or closes ('/name' for a closing one), or null: lines whose
  // first byte above 0x20 is not '[' are content and cost nothing more.
  function tagOf(line) {
    var i = 0;
    while (i < line.length && line[i] <= 0x20) ++i;
    if (i === line.length || line[i] !== 0x5B) return null;
    var j = line.length;
    while (j > i && line[j - 1] <= 0x20) --j;
    if (line[j - 1] !== 0x5D) return null;
    return asciiLower(decode(line, i + 1, j - 1));
  }

  function Tagged(bytes) {
    this.lines = splitByteLines(bytes);
    this.tags = this.lines.map(tagOf);
  }
  // The content range of the tag inside [first, last], or null.
  Tagged.prototype.find = function (name, first, last) {
    var n = this.lines.length;
    if (first === undefined || first < 0) first = 0;
    if (last === undefined || last < 0 || last >= n) last = n - 1;
    name = asciiLower(name);
    var close = '/' + name;
    for (;;) {
      if (first >= n || last - first <= 0) return null;
      var depth = -1, open = -1, end = -1;
      for (var i = first; i <= last; ++i) {
        var t = this.tags[i];
        if (t === null) continue;
        if (t === close && depth >= 1) {
          if (--depth === 0) { end = i; break; }
        } else if (t === name) {
          if (depth === -1) { open = i; depth = 1; } else ++depth;
        }
      }
      if (depth === 0) return [open + 1, end - 1];
      if (depth === -1) return null;
      first = open + 1;
    }
  };
  Tagged.prototype.read = function (name, range) {
    var r = this.find(name, range ? range[0] : -1, range ? range[1] : -1);
    if (!r) return null;
    var out = [];
    for (var i = r[0]; i <= r[1]; ++i) out.push(this.lines[i]);
    return out;
  };
  Tagged.prototype.text = function (line) { return decode(line, 0, line.length); };

  function parseWork(bytes) {
    var t = new Tagged(bytes);
    var w = t.find('w');
    if (!w) return null;
    var data = t.find('data', w[0], w[1]);
    function lines(tag) {
      if (!data) return null;
      var l = t.read(tag, data);
      return l && l.map(function (x) { return t.text(x); });
    }
    function field(tag) { var l = lines(tag); return l && l.length ? l[0] : ''; }
    var rec = emptyState();
    var g = /^\s*[+-]?\d+\s*$/.test(field('group')) ? parseInt(field('group'), 10) : 0;
    rec.group = g > 0 ? g : 0;
    rec.section = field('section');
    rec.theme = field('theme');
    D.textTags.forEach(function (tag) { var l = lines(tag); if (l) rec.texts[tag] = l; });
    var k, l;
    for (k = 1; (l = lines('a' + k)); ++k) rec.authors.push(padded(l, AUTHOR_FIELDS));
    for (k = 1; (l = lines('t' + k)); ++k) rec.supervisors.push(padded(l, TEACHER_FIELDS));
    var files = t.find('files', w[0], w[1]);
    for (k = 1; files; ++k) {
      var fk = t.find('f' + k, files[0], files[1]);
      if (!fk) break;
      var name = t.read('name', fk);
      var content = t.find('data', fk[0], fk[1]);
      var stored = [];
      if (content) for (var i = content[0]; i <= content[1]; ++i) stored.push(t.lines[i]);
      rec.files.push({ name: name && name.length ? t.text(name[0]) : '', stored: stored });
    }
    return rec;
  }

  // ---- The page ----
  var tree = [];     // the chosen group's tree
  var codes = new Set();

  function setGroup(g) {
    state.group = g;
    var entry = D.groups.filter(function (x) { return x.number === g; })[0];
    document.querySelectorAll('input[name=group]').forEach(function (r) { r.checked = entry && r.value === String(g); });
    tree = entry ? entry.tree : [];
    codes = new Set();
    tree.forEach(function (n) { if (n.code) codes.add(n.code); n.children.forEach(function (c) { if (c.code) codes.add(c.code); }); });
    var on = g >= 1;
    $('registration').disabled = !on;
    D.pages.forEach(function (p) { if (p.locked) $('mm_' + p.tag).disabled = !on; });
    $('btn_save').disabled = !on || busy;
  }

  function focusGroup() {
    var radios = document.querySelectorAll('input[name=group]');
    if (radios.length) radios[0].focus();
  }

  function sectionFieldText(code) {
    var s = D.sections[code];
    return s ? s.field : '(' + code + ') ';
  }

  // The section as the program shows a code: the theme a section fixes, and whether it
  // takes supervisors.
  function showSection() {
    var code = state.section;
    $('edt_sect').value = code === '' ? EMPTY_SECTION : sectionFieldText(code);
    var fixed = standardTheme(code);
    var theme = $('edt_theme');
    if (fixed !== null) {
      state.theme = fixed;
      theme.value = fixed;
      theme.disabled = true;
    } else {
      theme.disabled = false;
      theme.value = state.theme;
    }
    $('teachers').disabled = isNoTeacher(code);
  }

  // Setting the section from the chooser or a loaded file: only what the group offers.
  function setSection(code) {
    var valid = codes.has(trimBlanks(code));
    var wasFixed = standardTheme(state.section) !== null;
    if (!valid) {
      if (state.section !== '' && standardTheme(state.section) === state.theme) state.theme = '';
      state.section = '';
    } else {
      state.section = code;
      if (standardTheme(code) === null && wasFixed) state.theme = '';
    }
    showSection();
  }

  function fillList(id, records) {
    var list = $(id);
    list.textContent = '';
    records.forEach(function (r) {
      var o = document.createElement('option');
      o.textContent = personLine(r);
      list.appendChild(o);
    });
  }
  function fillFiles() {
    var list = $('lv_files');
    list.textContent = '';
    state.files.forEach(function (f) {
      var o = document.createElement('option');
      o.textContent = f.name + (f.stored ? ' — из файла работы' : '');
      list.appendChild(o);
    });
  }

  function showAll() {
    setGroup(state.group);
    showSection();
    fillList('list_autors', state.authors);
    fillList('list_teachers', state.supervisors);
    fillFiles();
    D.pages.forEach(function (p) { $('mm_' + p.tag).value = state.texts[p.tag].join('\n'); });
  }

  // ---- Message box ----
  function message(text) {
    return new Promise(function (resolve) {
      var dlg = $('dlg_message');
      $('message_text').textContent = text;
      var done = function () { dlg.removeEventListener('close', done); resolve(); };
      dlg.addEventListener('close', done);
      dlg.showModal();
      $('message_ok').focus();
    });
  }
  function closeOnOk(dlgId, okId) { $(okId).addEventListener('click', function () { $(dlgId).close(); }); }

  // ---- Section chooser ----
  var selectedNode = null;
  function treeItems() { return Array.prototype.slice.call($('SectTreeView').querySelectorAll('[role=treeitem]')); }
  function selectNode(li) {
    treeItems().forEach(function (x) { x.setAttribute('aria-selected', 'false'); x.tabIndex = -1; });
    selectedNode = li;
    if (!li) return;
    li.setAttribute('aria-selected', 'true');
    li.tabIndex = 0;
    li.focus();
    var s = D.sections[li.dataset.code];
    $('Memo_desc').textContent = s && s.description ? s.description : '';
  }
  function buildTree() {
    var root = $('SectTreeView');
    root.textContent = '';
    function level(nodes, group) {
      var ul = document.createElement('ul');
      ul.setAttribute('role', group ? 'group' : 'none');
      nodes.forEach(function (n) {
        var li = document.createElement('li');
        li.setAttribute('role', 'treeitem');
        li.setAttribute('aria-selected', 'false');
        li.dataset.code = n.code;
        li.tabIndex = -1;
        var span = document.createElement('span');
        span.textContent = n.text;
        li.appendChild(span);
        if (n.children.length) { li.setAttribute('aria-expanded', 'true'); li.appendChild(level(n.children, true)); }
        ul.appendChild(li);
      });
      return ul;
    }
    root.appendChild(level(tree, false));
    var items = treeItems();
    if (items.length) items[0].tabIndex = 0;
  }
  function openSections() {
    buildTree();
    $('Memo_desc').textContent = '';
    selectedNode = null;
    var current = treeItems().filter(function (li) { return li.dataset.code === state.section && state.section !== ''; })[0];
    $('dlg_sections').showModal();
    if (current) selectNode(current); else if (treeItems()[0]) treeItems()[0].focus();
  }
  function sectionsOk() {
    if (!selectedNode || !selectedNode.dataset.code) { message(M.noSection); return; }
    $('dlg_sections').close();
    setSection(selectedNode.dataset.code);
    $('lbl_changeSect').focus();
  }

  // ---- Record dialogs ----
  function phoneText(value) {
    var v = value.trim();
    if (v === '' || v === '(___)___-__-__') return '';
    var digits = v.replace(/\D/g, '');
    var m = /^\((.{3})\)(.{3})-(.{2})-(.{2})$/.exec(v);
    if (m && /^[\d_]{3}$/.test(m[1]) && /^\d{3}$/.test(m[2]) && /^\d{2}$/.test(m[3]) && /^\d{2}$/.test(m[4])) return v;
    if (digits.length === 10 && /^[\d\s()\-+]*$/.test(v))
      return '(' + digits.slice(0, 3) + ')' + digits.slice(3, 6) + '-' + digits.slice(6, 8) + '-' + digits.slice(8);
    if (digits.length === 7 && /^[\d\s\-]*$/.test(v))
      return '(___)' + digits.slice(0, 3) + '-' + digits.slice(3, 5) + '-' + digits.slice(5);
    return null;
  }

  function dialogFields(formId) { return Array.prototype.slice.call($(formId).querySelectorAll('[data-tag]')); }

  function setField(e, value) {
    if (e.tagName === 'SELECT') {
      if (value !== '' && !Array.prototype.some.call(e.options, function (o) { return o.value === value; })) {
        var o = document.createElement('option');
        o.value = o.textContent = value;
        e.appendChild(o);
      }
      e.value = value;
    } else {
      e.value = value;
    }
  }

  var editing = { kind: '', index: -1, record: null };

  function openRecord(kind, index, record) {
    editing = { kind: kind, index: index, record: record.slice() };
    var formId = kind === 'a' ? 'frm_child' : 'frm_teach';
    dialogFields(formId).forEach(function (e) { setField(e, record[+e.dataset.tag]); });
    var dlg = $(kind === 'a' ? 'dlg_child' : 'dlg_teach');
    dlg.showModal();
    dialogFields(formId)[0].focus();
  }
  function addAuthor() {
    if (state.authors.length >= 1) { message(M.oneAuthorOnly); return; }
    openRecord('a', -1, padded([], AUTHOR_FIELDS));
  }
  function editAuthor(k) { openRecord('a', k, state.authors[k]); }
  function addTeacher() {
    if (state.supervisors.length >= D.maxSupervisors) { message(M.tooManySupervisors); return; }
    openRecord('t', -1, padded([], TEACHER_FIELDS));
  }
  function editTeacher(k) { openRecord('t', k, state.supervisors[k]); }

  async function recordOk(kind) {
    var formId = kind === 'a' ? 'frm_child' : 'frm_teach';
    var fields = dialogFields(formId);
    var byTag = {};
    fields.forEach(function (e) { byTag[e.dataset.tag] = e; });
    var record = editing.record.slice();
    if (kind === 'a') {
      var type = $('cmb_type'), name = $('cmb_name');
      if (!type.value.trim()) { await message(M.mandatory); type.focus(); return; }
      if (!name.value.trim()) { await message(M.mandatory); name.focus(); return; }
      record[6] = composeInstitution(type.value, name.value, $('_edt_numb').value);
    }
    for (var i = 0; i < fields.length; ++i) {
      var e = fields[i];
      var value = e.dataset.phone ? phoneText(e.value) : e.value;
      if (value === null) value = e.value;
      var bad = firstUnencodable(value);
      if (bad) { await message(fill1(M.unencodable, e.dataset.title, bad)); e.focus(); return; }
      if (readsAsTagLine(value)) { await message(fill1(M.tagLine, e.dataset.title, undefined, trimControl(value))); e.focus(); return; }
      record[+e.dataset.tag] = value;
    }
    var missing = kind === 'a' ? firstMissingAuthorField(record) : firstMissingTeacherField(record);
    if (missing >= 0) { await message(M.mandatory); (byTag[missing] || fields[0]).focus(); return; }
    var phones = fields.filter(function (x) { return x.dataset.phone; });
    for (var p = 0; p < phones.length; ++p)
      if (phoneText(phones[p].value) === null) {
        await message(fill1(M.incompletePhone, phones[p].dataset.title));
        phones[p].focus();
        return;
      }
    var list = kind === 'a' ? state.authors : state.supervisors;
    if (editing.index < 0) list.push(record); else list[editing.index] = record;
    $(kind === 'a' ? 'dlg_child' : 'dlg_teach').close();
    fillList(kind === 'a' ? 'list_autors' : 'list_teachers', list);
    var listEl = $(kind === 'a' ? 'list_autors' : 'list_teachers');
    listEl.selectedIndex = editing.index < 0 ? list.length - 1 : editing.index;
    listEl.focus();
  }

  function selected(id, list, missingMessage) {
    var i = $(id).selectedIndex;
    if (i < 0 || i >= list.length) { message(missingMessage); return -1; }
    return i;
  }

  // ---- Files ----
  function readFile(file) {
    return new Promise(function (resolve, reject) {
      var r = new FileReader();
      r.onprogress = function (ev) {
        if (ev.lengthComputable) showProgress(M.convertingFile + file.name, Math.floor(ev.loaded * 100 / ev.total));
      };
      r.onload = function () { resolve(new Uint8Array(r.result)); };
      r.onerror = function () { reject(r.error); };
      r.readAsArrayBuffer(file);
    });
  }

  async function addFile(file) {
    var bad = firstUnencodable(file.name);
    if (bad) { await message(fill1(M.fileNameUnencodable, undefined, bad, file.name)); return; }
    var key = documentKey(file.name);
    if (state.files.some(function (f) { return documentKey(f.name) === key; })) {
      await message(fill1(M.fileNameClash, undefined, undefined, file.name));
      return;
    }
    showProgress(M.convertingFile + file.name, 0);
    try {
      var bytes = await readFile(file);
      state.files.push({ name: file.name, bytes: bytes });
      fillFiles();
    } finally {
      hideProgress();
    }
  }

  async function openFile(file) {
    showProgress(M.convertingFile + file.name, 0);
    var bytes;
    try { bytes = await readFile(file); } finally { hideProgress(); }
    if (!load(bytes)) await message(M.badFormat);
  }

  // ---- The scripting seam ----
  function load(bytes) {
    var rec = parseWork(bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes));
    if (!rec) return false;
    var section = rec.section;
    state = rec;
    state.section = '';
    setGroup(rec.group);
    setSection(section);
    if (standardTheme(state.section) === null) state.theme = rec.theme;
    showAll();
    return true;
  }

  function fromBase64(text) {
    var bin = atob(text || '');
    var out = new Uint8Array(bin.length);
    for (var i = 0; i < bin.length; ++i) out[i] = bin.charCodeAt(i);
    return out;
  }

  // The JSON of lumo-tool write-work; attachments as { name, base64 }.
  function fill(json) {
    var o = typeof json === 'string' ? JSON.parse(json) : json;
    var rec = emptyState();
    rec.group = o.group === undefined ? 0 : o.group;
    rec.section = o.section || '';
    rec.theme = o.theme || '';
    Object.keys(o.texts || {}).forEach(function (tag) {
      if (!Object.prototype.hasOwnProperty.call(rec.texts, tag)) throw new Error('texts: unknown text ' + tag);
      rec.texts[tag] = splitLines(o.texts[tag] || '');
    });
    rec.authors = (o.authors || []).map(function (a) { return padded(a, AUTHOR_FIELDS); });
    rec.supervisors = (o.supervisors || []).map(function (a) { return padded(a, TEACHER_FIELDS); });
    rec.files = (o.attachments || []).map(function (a, i) {
      // A page reads no files of its own: a document comes with its bytes.
      if (typeof a.name !== 'string' || typeof a.base64 !== 'string')
        throw new Error('attachments[' + i + ']: "name" and "base64" are expected');
      return { name: a.name, bytes: fromBase64(a.base64) };
    });
    state = rec;
    showAll();
  }

  window.lumoForm = {
    fill: fill,
    errors: function () { return problems().map(function (p) { return p.message; }); },
    workFileBytes: workFileBytes,
    load: load,
    save: save
  };

  // ---- Wiring ----
  function init() {
    var groups = $('groups');
    D.groups.forEach(function (g) {
      var label = document.createElement('label');
      var radio = document.createElement('input');
      radio.type = 'radio';
      radio.name = 'group';
      radio.value = String(g.number);
      radio.id = 'group' + g.number;
      radio.addEventListener('change', function () {
        if (!radio.checked) return;
        setGroup(g.number);
        setSection(state.section);
      });
      var caption = document.createElement('span');
      caption.textContent = g.caption;
      label.appendChild(radio);
      label.appendChild(caption);
      groups.appendChild(label);
    });
    var texts = $('texts');
    D.pages.forEach(function (p) {
      var div = document.createElement('div');
      div.className = 'text';
      var label = document.createElement('label');
      label.htmlFor = 'mm_' + p.tag;
      label.textContent = p.caption;
      var hint = document.createElement('p');
      hint.className = 'hint';
      hint.id = 'hint_' + p.tag;
      hint.textContent = p.hint;
      var area = document.createElement('textarea');
      area.id = 'mm_' + p.tag;
      area.setAttribute('aria-describedby', hint.id);
      area.addEventListener('input', function () { state.texts[p.tag] = area.value.split('\n'); });
      div.appendChild(label);
      div.appendChild(hint);
      div.appendChild(area);
      texts.appendChild(div);
    });
    function options(id, list) {
      var el = $(id);
      list.forEach(function (v) { var o = document.createElement('option'); o.value = v; o.textContent = v; el.appendChild(o); });
    }
    options('types', D.institutionTypes);
    options('names', D.institutionNames);
    var none = document.createElement('option');
    none.value = '';
    $('edt_grade').appendChild(none);
    options('edt_grade', D.grades);
    authorTitles = fieldTitles('frm_child', AUTHOR_FIELDS, 'Учебное заведение');
    teacherTitles = fieldTitles('frm_teach', TEACHER_FIELDS, 'Телефон');

    $('edt_theme').addEventListener('input', function () { state.theme = $('edt_theme').value; });
    $('lbl_changeSect').addEventListener('click', openSections);
    $('edt_sect').addEventListener('click', function () { if (!$('registration').disabled) openSections(); });
    $('sect_ok').addEventListener('click', sectionsOk);
    $('sect_cancel').addEventListener('click', function () { $('dlg_sections').close(); });
    var treeView = $('SectTreeView');
    treeView.addEventListener('click', function (ev) {
      var li = ev.target.closest('[role=treeitem]');
      if (li) selectNode(li);
    });
    treeView.addEventListener('dblclick', function (ev) {
      var li = ev.target.closest('[role=treeitem]');
      if (li && li.dataset.code) { selectNode(li); sectionsOk(); }
    });
    treeView.addEventListener('keydown', function (ev) {
      var items = treeItems();
      var i = items.indexOf(document.activeElement);
      if (ev.key === 'ArrowDown' || ev.key === 'ArrowUp') {
        ev.preventDefault();
        var j = i < 0 ? 0 : Math.max(0, Math.min(items.length - 1, i + (ev.key === 'ArrowDown' ? 1 : -1)));
        if (items[j]) selectNode(items[j]);
      } else if (ev.key === 'Home' || ev.key === 'End') {
        ev.preventDefault();
        selectNode(items[ev.key === 'Home' ? 0 : items.length - 1]);
      } else if (ev.key === 'Enter' || ev.key === ' ') {
        ev.preventDefault();
        if (i >= 0 && items[i] !== selectedNode) selectNode(items[i]);
        if (ev.key === 'Enter') sectionsOk();
      }
    });

    $('lbl_addAutor').addEventListener('click', addAuthor);
    $('lbl_editAutor').addEventListener('click', function () {
      var i = selected('list_autors', state.authors, M.noAuthor);
      if (i >= 0) editAuthor(i);
    });
    $('lbl_delAutor').addEventListener('click', function () {
      var i = selected('list_autors', state.authors, M.noAuthor);
      if (i >= 0) { state.authors.splice(i, 1); fillList('list_autors', state.authors); }
    });
    $('lbl_addTeacher').addEventListener('click', addTeacher);
    $('lbl_editTeacher').addEventListener('click', function () {
      var i = selected('list_teachers', state.supervisors, M.noSupervisor);
      if (i >= 0) editTeacher(i);
    });
    $('lbl_delTeacher').addEventListener('click', function () {
      var i = selected('list_teachers', state.supervisors, M.noSupervisor);
      if (i >= 0) { state.supervisors.splice(i, 1); fillList('list_teachers', state.supervisors); }
    });
    $('child_ok').addEventListener('click', function () { recordOk('a'); });
    $('teach_ok').addEventListener('click', function () { recordOk('t'); });
    $('child_cancel').addEventListener('click', function () { $('dlg_child').close(); });
    $('teach_cancel').addEventListener('click', function () { $('dlg_teach').close(); });
    ['frm_child', 'frm_teach'].forEach(function (id) {
      $(id).addEventListener('submit', function (ev) { ev.preventDefault(); recordOk(id === 'frm_child' ? 'a' : 't'); });
      dialogFields(id).forEach(function (e) {
        e.addEventListener('input', function () {
          var v = e.value, out = v;
          if (id === 'frm_child' && e.dataset.tag === '0') out = v.toUpperCase();
          else if (e.dataset.case === 'proper') out = properName(v);
          else if (e.dataset.case === 'first') out = firstUpper(v);
          if (out !== v) {
            var pos = e.selectionStart;
            e.value = out;
            if (e.dataset.tag === '0' && id === 'frm_child') e.setSelectionRange(pos, pos);
          }
        });
        if (e.dataset.phone)
          e.addEventListener('blur', function () { var t = phoneText(e.value); if (t) e.value = t; });
      });
    });
    ['list_autors', 'list_teachers'].forEach(function (id) {
      $(id).addEventListener('keydown', function (ev) {
        if (ev.key !== 'Enter') return;
        ev.preventDefault();
        $(id === 'list_autors' ? 'lbl_editAutor' : 'lbl_editTeacher').click();
      });
    });

    $('lbl_addFile').addEventListener('click', function () { $('fileInput').value = ''; $('fileInput').click(); });
    $('fileInput').addEventListener('change', function () {
      var f = $('fileInput').files[0];
      if (f) addFile(f);
    });
    $('lbl_delFile').addEventListener('click', function () {
      var i = selected('lv_files', state.files, M.noFile);
      if (i >= 0) { state.files.splice(i, 1); fillFiles(); }
    });

    $('btn_load').addEventListener('click', function () { $('loadInput').value = ''; $('loadInput').click(); });
    $('loadInput').addEventListener('change', function () {
      var f = $('loadInput').files[0];
      if (f) openFile(f);
    });
    $('btn_save').addEventListener('click', save);
    $('btn_help').addEventListener('click', function () { $('dlg_help').showModal(); $('help_ok').focus(); });
    closeOnOk('dlg_message', 'message_ok');
    closeOnOk('dlg_help', 'help_ok');

    showAll();
  }

  init();
})();
