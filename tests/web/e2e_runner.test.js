// The script player the page's tests share with the desktop's console scripts reads their
// lines as tests/e2e/run_e2e.py does.
'use strict';
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { splitWords, compare, check } = require('./lib/e2e');

test('words split as a POSIX shell splits them', () => {
  const cases = [
    ['expect hit == UIGameGuidePanel/Mask', ['expect', 'hit', '==', 'UIGameGuidePanel/Mask']],
    [`expect hit == 'UIGrowUpPanel/Bottom/Div (1)/Carrier_BtnUp'`, ['expect', 'hit', '==', 'UIGrowUpPanel/Bottom/Div (1)/Carrier_BtnUp']],
    [`expect node P text == "Hey, boss! You're here"`, ['expect', 'node', 'P', 'text', '==', "Hey, boss! You're here"]],
    [`expect panels contains '"A", "layer": "Toast"'`, ['expect', 'panels', 'contains', '"A", "layer": "Toast"']],
    [`a "b \\"c\\"" d\\ e ''`, ['a', 'b "c"', 'd e', '']],
  ];
  for (const [line, words] of cases) assert.deepEqual(splitWords(line), words, line);
  assert.throws(() => splitWords(`expect x == 'open`), /unclosed quote/);
});

test('values compare as numbers when both read as numbers, else as JSON', () => {
  const cases = [
    ['700', '==', 700, true], [700.5, '>', '700', true], ['1.5e3', '==', 1500, true],
    ['abc', '==', 'abc', true], ['abc', '<', 'abd', true], [true, '==', true, true], [true, '==', 1, false],
    [[], '!=', [], false], [[1, 2], '==', [1, 2], true], [{ a: 1 }, '==', { a: 1 }, true],
    ['Hey, boss!', 'contains', 'boss', true], [[{ name: 'UIMainPanel' }], '!contains', 'UITaskPanel', true],
    [[{ name: 'X', layer: 'Toast' }], 'contains', '"name": "X", "layer": "Toast"', true],
  ];
  for (const [actual, op, expected, result] of cases) {
    assert.equal(compare(actual, op, expected), result, `${JSON.stringify(actual)} ${op} ${JSON.stringify(expected)}`);
  }
  assert.throws(() => compare(1, '=~', 1), /unknown operator/);
});

test('expect and let lines check an answer and name what failed', () => {
  const answer = { ok: true, record: { totalCoin: '700', roomDatas: [{ main_price_lv: 1 }] },
                   nodes: [{ path: 'P/Btn', active: true, text: 'Next' }] };
  const vars = {};
  check('let coins record.totalCoin', answer, vars);
  assert.equal(vars.coins, '700');
  for (const line of ['expect ok', 'expect record.roomDatas[0].main_price_lv == 1',
                      'expect node P/Btn active == true', "expect node P/Btn text == 'Next'"]) {
    check(line, answer, vars);
  }
  const failures = [
    ['expect error', /expected an error/],
    ['expect record.gem == 1', /no field 'gem'/],
    ['expect record.roomDatas[3].main_price_lv == 1', /no element \[3\]/],
    ['expect node P/Other active == true', /no node P\/Other/],
    ['expect record.totalCoin > 700', /expected "700" > 700/],
  ];
  for (const [line, error] of failures) assert.throws(() => check(line, answer, vars), error, line);
  check('expect error no such panel', { ok: false, error: 'no such panel: X' }, vars);
});
