#!/usr/bin/env python3
"""Runs lumo-bench and prints one table: each benchmark, its figure, its reference measured in
the same run, the ratio and the target (bench/table.txt says which is which).
Usage: bench_table.py BENCH... TABLE [--markdown]: each BENCH a benchmark program (lumo-bench,
lumo-bench-pdf), their results in one table."""
import json
import subprocess
import sys


def read_table(path):
    rows = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            if not line.strip() or line.startswith('#'):
                continue
            name, ref, target, ratio_from = (line.rstrip('\n').split('\t') + ['-'] * 4)[:4]
            rows.append({'name': name, 'ref': None if ref == '-' else ref,
                         'target': None if target == '-' else target,
                         'ratio_from': None if ratio_from == '-' else ratio_from})
    return rows


def figure(b):
    if b is None:
        return '—'
    t = b['real_time']
    text = ('%.0f %s' if t >= 100 else '%.3g %s') % (t, b['time_unit'])
    for key in ('works_per_s', 'MiB/s_input'):
        if key in b:
            text += ', %.4g %s' % (b[key], key.replace('_', ' '))
    return text


def meets(target, ratio, b):
    """'yes'/'NO' for a target, '' when it cannot be judged."""
    if not target:
        return ''
    key, op, limit = target.split()
    value = ratio if key == 'ratio' else (b or {}).get(key)
    if value is None:
        return ''
    ok = value <= float(limit) if op == '<=' else value >= float(limit)
    return 'yes' if ok else 'NO'


def main():
    args = [a for a in sys.argv[1:] if a != '--markdown']
    markdown = '--markdown' in sys.argv
    benches, table_path = args[:-1], args[-1]
    results = {}
    for bench in benches:
        run = subprocess.run([bench, '--benchmark_format=json'], check=True, stdout=subprocess.PIPE,
                             text=True)
        # Named without the suffixes of their settings ("/iterations:3", "/real_time").
        results.update({b['name'].split('/')[0]: b for b in json.loads(run.stdout)['benchmarks']
                        if b.get('run_type', 'iteration') == 'iteration'})
    rows = read_table(table_path)
    named = set()
    for r in rows:
        named.update(x for x in (r['name'], r['ref'], r['ratio_from']) if x)
    rows += [{'name': n, 'ref': None, 'target': None, 'ratio_from': None}
             for n in results if n not in named]

    header = ['Benchmark', 'Figure', 'Reference', 'Reference figure', 'Ratio', 'Target', 'Met']
    lines = []
    for r in rows:
        b = results.get(r['name'])
        if b is None:
            continue
        ref = results.get(r['ref']) if r['ref'] else None
        if r['ref'] and r['ref'].startswith('counter:'):
            # A benchmark that times its reference itself, alternating, reports it as a counter.
            key = r['ref'][len('counter:'):]
            ref_text = '%.3g ms' % b[key] if key in b else '—'
        else:
            ref_text = figure(ref) if r['ref'] else '—'
        ratio = None
        if r['ratio_from'] and r['ratio_from'] in results:
            ratio = results[r['ratio_from']].get('ratio')
        elif ref:
            ratio = b['real_time'] / ref['real_time'] if ref['real_time'] else None
        ref_name = r['ref'] or '—'
        if ref_name.startswith('counter:'):
            ref_name = ref_name[len('counter:'):] + ' (timed alongside)'
        lines.append([r['name'], figure(b), ref_name, ref_text,
                      '%.2f' % ratio if ratio is not None else '—', r['target'] or '—',
                      meets(r['target'], ratio, b) or '—'])
    if markdown:
        print('| ' + ' | '.join(header) + ' |')
        print('|' + '---|' * len(header))
        for l in lines:
            print('| ' + ' | '.join(l) + ' |')
    else:
        widths = [max(len(x) for x in col) for col in zip(header, *lines)]
        for l in [header, ['-' * w for w in widths]] + lines:
            print('  '.join(x.ljust(w) for x, w in zip(l, widths)).rstrip())


if __name__ == '__main__':
    main()
