// Plays a console script of tests/e2e/ (COMMAND lines, `expect` and `let` lines, as
// tests/e2e/run_e2e.py reads them) through any `send(line) -> answer` function, so the page
// is checked by the same scripts as the desktop console.
'use strict';
const fs = require('fs');

// Words of a line as a POSIX shell splits them: quotes group, backslashes escape.
function splitWords(line) {
  const words = [];
  let word = null, quote = null;
  for (let i = 0; i < line.length; ++i) {
    const c = line[i];
    if (quote) {
      if (c === quote) quote = null;
      else if (c === '\\' && quote === '"' && i + 1 < line.length && '"\\$`'.includes(line[i + 1])) word += line[++i];
      else word += c;
    } else if (c === "'" || c === '"') {
      quote = c;
      word = word ?? '';
    } else if (c === '\\' && i + 1 < line.length) {
      word = (word ?? '') + line[++i];
    } else if (/\s/.test(c)) {
      if (word !== null) words.push(word);
      word = null;
    } else {
      word = (word ?? '') + c;
    }
  }
  if (quote) throw new Error(`unclosed quote in: ${line}`);
  if (word !== null) words.push(word);
  return words;
}

function lookup(answer, path) {
  let value = answer;
  for (const part of path.match(/[^.[\]]+|\[\d+\]/g) || []) {
    if (part.startsWith('[')) {
      const index = Number(part.slice(1, -1));
      if (!Array.isArray(value) || index >= value.length) throw new Error(`no element ${part} in ${path}`);
      value = value[index];
    } else {
      if (value === null || typeof value !== 'object' || Array.isArray(value) || !(part in value)) {
        throw new Error(`no field '${part}' in ${path}`);
      }
      value = value[part];
    }
  }
  return value;
}

function parseValue(text) {
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

// Python's json.dumps with ensure_ascii off: ", " and ": " between items.
function dumps(v) {
  if (Array.isArray(v)) return '[' + v.map(dumps).join(', ') + ']';
  if (v !== null && typeof v === 'object') {
    return '{' + Object.entries(v).map(([k, x]) => JSON.stringify(k) + ': ' + dumps(x)).join(', ') + '}';
  }
  return JSON.stringify(v);
}

function asNumber(v) {
  if (typeof v === 'number') return v;
  if (typeof v === 'string' && v.trim() !== '' && !Number.isNaN(Number(v))) return Number(v);
  return null;
}

function compare(actual, op, expected) {
  if (op === 'contains' || op === '!contains') {
    const found = (typeof actual === 'string' ? actual : dumps(actual)).includes(String(expected));
    return op === 'contains' ? found : !found;
  }
  const a = asNumber(actual), e = asNumber(expected);
  if (a !== null && e !== null) {
    actual = a;
    expected = e;
  }
  const same = () => (typeof actual === 'object' || typeof expected === 'object')
    ? dumps(actual) === dumps(expected) : actual === expected;
  switch (op) {
    case '==': return same();
    case '!=': return !same();
    case '<': return actual < expected;
    case '<=': return actual <= expected;
    case '>': return actual > expected;
    case '>=': return actual >= expected;
    default: throw new Error(`unknown operator ${op}`);
  }
}

function check(line, answer, variables) {
  const words = splitWords(line);
  if (words[0] === 'let') {
    if (words.length !== 3) throw new Error('usage: let NAME PATH');
    variables[words[1]] = lookup(answer, words[2]);
    return;
  }
  const rest = words.slice(1);
  if (rest.length === 1 && rest[0] === 'ok') {
    if (answer.ok !== true) throw new Error('expected ok');
    return;
  }
  if (rest[0] === 'error') {
    if (answer.ok !== false) throw new Error('expected an error');
    const text = rest.slice(1).join(' ');
    if (text && !(answer.error || '').includes(text)) throw new Error(`expected the error to contain '${text}'`);
    return;
  }
  let actual, op, value;
  if (rest[0] === 'node') {
    if (rest.length !== 5) throw new Error('usage: expect node PATH FIELD OP VALUE');
    const [, path, field] = rest;
    [op, value] = rest.slice(3);
    const node = (answer.nodes || []).find(n => n.path === path);
    if (!node) throw new Error(`no node ${path}`);
    if (!(field in node)) throw new Error(`node ${path} has no field ${field}`);
    actual = node[field];
  } else {
    if (rest.length !== 3) throw new Error('usage: expect PATH OP VALUE');
    [, op, value] = rest;
    actual = lookup(answer, rest[0]);
  }
  if (!compare(actual, op, parseValue(value))) throw new Error(`expected ${dumps(actual)} ${op} ${value}`);
}

// Plays `file` through hooks.send(line) (resolves to the parsed answer). hooks.command(line)
// may take a line first (restart, quit): it resolves to an answer, or to undefined to send it.
async function play(file, hooks) {
  const lines = fs.readFileSync(file, 'utf8').split(/\r?\n/);
  const variables = {};
  let answer = null, last = null;
  for (let i = 0; i < lines.length; ++i) {
    let line = lines[i].trim();
    if (!line || line.startsWith('#')) continue;
    for (const [name, value] of Object.entries(variables)) line = line.split('$' + name).join(String(value));
    try {
      if (line.startsWith('expect ') || line.startsWith('let ')) {
        if (answer === null) throw new Error('nothing to check yet');
        check(line, answer, variables);
      } else {
        last = line;
        const taken = hooks.command ? await hooks.command(line) : undefined;
        answer = taken !== undefined ? taken : await hooks.send(line);
      }
    } catch (e) {
      let shown = JSON.stringify(answer);
      if (shown && shown.length > 2000) shown = shown.slice(0, 2000) + '...';
      throw new Error(`${file}:${i + 1}: ${lines[i].trim()}\n  ${e.message}\n  after: ${last}\n  answer: ${shown}`);
    }
  }
}

module.exports = { splitWords, lookup, compare, check, play };
