// The desktop game (`pawlor --headless`) beside the page: the same console lines, so the
// page's answers, screenshots and coins can be held against the desktop's.
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');
const { ROOT } = require('./browser');

function program(name, variable) {
  const file = process.env[variable] || path.join(ROOT, 'build', name);
  if (!fs.existsSync(file)) throw new Error(`${file} is missing: build the desktop game first (make build), or set ${variable}`);
  return file;
}

const pawlorBin = () => program('pawlor', 'PAWLOR_BIN');
const toolsBin = () => program('pawlor-tools', 'PAWLOR_TOOLS');
const layoutCompareBin = () => program(path.join('tests', 'layout_compare'), 'PAWLOR_LAYOUT_COMPARE');

class DesktopGame {
  constructor({ dataDir = null, seed = 1, env = {} } = {}) {
    this.ownDir = !dataDir;
    this.dataDir = dataDir || fs.mkdtempSync(path.join(os.tmpdir(), 'pawlor-web-desktop-'));
    this.proc = spawn(pawlorBin(), ['--headless', '--data-dir', this.dataDir, '--seed', String(seed)],
      { stdio: ['pipe', 'pipe', 'ignore'], env: { ...process.env, PAWLOR_LANGUAGE: 'english', ...env } });
    this.lines = readline.createInterface({ input: this.proc.stdout });
    this.waiting = [];
    this.lines.on('line', l => { const w = this.waiting.shift(); if (w) w.resolve(l); });
    this.proc.on('exit', code => {
      for (const w of this.waiting.splice(0)) w.reject(new Error(`the desktop game ended (exit ${code})`));
    });
  }

  send(line) {
    return new Promise((resolve, reject) => {
      this.waiting.push({ resolve: text => { try { resolve(JSON.parse(text)); } catch (e) { reject(e); } }, reject });
      this.proc.stdin.write(line + '\n');
    });
  }

  async must(line) {
    const answer = await this.send(line);
    if (answer.ok !== true) throw new Error(`desktop "${line}" failed: ${JSON.stringify(answer)}`);
    return answer;
  }

  async close() {
    if (this.proc.exitCode === null) {
      this.proc.stdin.end();
      await new Promise(done => { this.proc.once('exit', done); setTimeout(() => { this.proc.kill(); }, 20000); });
    }
    if (this.ownDir) fs.rmSync(this.dataDir, { recursive: true, force: true });
  }
}

// A screenshot of the desktop window at WIDTH x HEIGHT (under Xvfb, as
// tests/app/window_session.sh plays it) of the state `lines` make: the console's lines run
// in `pawlor --headless` first and are saved, except taps, which the window's input script
// clicks. The game lays out for its screen's shape when a panel opens (a tall phone's
// notch, the shop's camera), and the headless screen is 9:16; a page of another shape is
// held against the window of its shape, opened at that size.
function windowScreenshot(lines, { width, height, out, seed = 1 }) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pawlor-web-window-'));
  fs.rmSync(out, { force: true });
  try {
    const env = { ...process.env, PAWLOR_LANGUAGE: 'english' };
    const taps = lines.filter(l => l.startsWith('tap '));
    const saved = lines.filter(l => !l.startsWith('tap '));
    execFileSync(pawlorBin(), ['--headless', '--data-dir', dir, '--seed', String(seed)],
      { input: saved.concat('quit').join('\n') + '\n', stdio: ['pipe', 'ignore', 'ignore'], env });
    const play = steps => {
      const script = path.join(dir, 'input.txt');
      fs.writeFileSync(script, steps.concat('quit').join('\n') + '\n');
      execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x2048x24', pawlorBin(), '--data-dir', dir,
        '--seed', String(seed), '--input-script', script], { stdio: 'ignore', env, timeout: 120000 });
      const log = fs.readFileSync(path.join(dir, 'pawlor.log'), 'utf8');
      if (!/input script: finished, 0 failed/.test(log)) {
        throw new Error(`the desktop window's input script failed:\n${log.split('\n').slice(-15).join('\n')}`);
      }
    };
    // The window keeps the size it was left at: the second start opens at this size.
    play([`resize ${width} ${height}`]);
    play(['wait 0.5', ...taps.flatMap(t => [`click ${t.slice(4)}`, 'wait 0.5']), 'wait 0.3', `screenshot ${out}`]);
    if (!fs.existsSync(out)) throw new Error(`the desktop window made no screenshot ${out}`);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Whether two screenshots show the same layout on the coarse grid the window test uses.
function sameLayout(a, b, { canvas = true, maxCells = null } = {}) {
  const args = [a, b];
  if (canvas) args.push('--canvas');
  if (maxCells !== null) args.push('--max-cells', String(maxCells));
  try {
    return { same: true, report: execFileSync(layoutCompareBin(), args, { encoding: 'utf8' }) };
  } catch (e) {
    if (e.status === 1) return { same: false, report: String(e.stdout) };
    throw e;
  }
}

// Imports a save text into a desktop data dir with the tool, as a player restores a backup.
function importSave(dataDir, text) {
  const file = path.join(dataDir, 'imported-save.txt');
  fs.writeFileSync(file, text + '\n');
  execFileSync(toolsBin(), ['save', 'import', file, '--data-dir', dataDir], { stdio: ['ignore', 'ignore', 'pipe'] });
}

function exportSave(dataDir) {
  return execFileSync(toolsBin(), ['save', 'export', '--data-dir', dataDir], { encoding: 'utf8' }).trim();
}

function decodeSave(text) {
  return execFileSync(toolsBin(), ['save', 'decode'], { input: text + '\n', encoding: 'utf8' });
}

module.exports = { DesktopGame, windowScreenshot, sameLayout, importSave, exportSave, decodeSave };
