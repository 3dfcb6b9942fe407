// The web build end to end in headless Chromium, as a phone plays it: touches only, from the
// main menu to a two-player match, a placed, aimed and shot striker, the back gesture, a
// setting changed and found again after a reload.
//   node browserMatch.js BUILD_WEB_DIR OUT_DIR
// Exits 77 (skipped) when Chromium or puppeteer-core is missing; the screenshots and figures
// land in OUT_DIR.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');

const SKIP = 77;
const [buildDir, outDir] = process.argv.slice(2);
const chromium = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p));
if (!chromium) {
  console.log('skipped: no Chromium (apt-get install chromium), so the browser test did not run');
  process.exit(SKIP);
}
let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch (e) {
  console.log('skipped: puppeteer-core is not installed (scripts/dev.sh web installs it)');
  process.exit(SKIP);
}
fs.mkdirSync(outDir, { recursive: true });

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function fail(message) {
  throw new Error(message);
}

// The static server, on a free port of 127.0.0.1.
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(__dirname, '../../scripts/web/serve.py'),
      '--port', '0', buildDir], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (d) => {
      const m = /http:\/\/[\d.]+:(\d+)\//.exec(String(d));
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', (code) => reject(new Error('the server stopped with ' + code)));
  });
}

class Game {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  async query(line) {
    const answer = await this.page.evaluate(
      (q) => window.Module && Module.calledRun && Module.ccall('carrom_query', 'string', ['string'], [q]),
      line);
    if (!answer) return { error: 'the game has not started' };
    return JSON.parse(answer);
  }

  async state() {
    return this.query('state');
  }

  async expect(condition) {
    const seen = await this.query('expect ' + condition);
    if (!seen.holds) fail(`expected ${condition}; current: ${seen.current || seen.error}`);
  }

  async until(condition, seconds = 10) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const seen = await this.query('expect ' + condition);
      if (seen.holds) return;
      if (Date.now() > end)
        fail(`waited ${seconds} s for ${condition}; current: ${seen.current || seen.error}`);
      await sleep(50);
    }
  }

  // Two animation frames: the game has run at least one frame since.
  async frame() {
    await this.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  }

  // A touch command of the game's scripts, planned by the game and played as real touches.
  async touch(command) {
    const plan = await this.query(command);
    if (plan.error) fail(`${command}: ${plan.error}`);
    const view = await this.page.evaluate(() => [innerWidth, innerHeight]);
    const css = ([x, y]) => ({ x: (x / plan.screen[0]) * view[0], y: (1 - y / plan.screen[1]) * view[1] });
    for (const g of plan.gestures) await this.play(g, css);
  }

  async send(type, g, css, t) {
    const points = type === 'touchEnd' ? [] : g.strokes.map((s) => ({
      id: s.finger,
      ...css([s.from[0] + (s.to[0] - s.from[0]) * t, s.from[1] + (s.to[1] - s.from[1]) * t]),
    }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }

  // As the game's script player does: down, moved over the gesture's time (and back), lifted.
  async play(g, css) {
    await this.send('touchStart', g, css, 0);
    await this.frame();
    const leg = async (seconds, from, to) => {
      const start = Date.now();
      for (let t = 0; t < 1;) {
        t = seconds > 0 ? Math.min(1, (Date.now() - start) / (seconds * 1000)) : 1;
        await this.send('touchMove', g, css, from + (to - from) * t);
        await this.frame();
      }
    };
    if (g.seconds > 0) await leg(g.seconds, 0, 1);
    if (g.backSeconds !== undefined) await leg(g.backSeconds, 1, 0);
    else if (g.restAtEnd) await this.frame();
    await this.send('touchEnd', g, css, 1);
    await this.frame();
  }

  async screenshot(name) {
    const file = path.join(outDir, name);
    await this.page.screenshot({ path: file });
    return file;
  }

  // Colour of a point of the page's last screenshot, at fractions of the view from the top-left.
  async pixel(file, fx, fy) {
    const data = fs.readFileSync(file).toString('base64');
    return this.page.evaluate(async (png, fx, fy) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + png;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height).getContext('2d');
      c.drawImage(img, 0, 0);
      return Array.from(c.getImageData(Math.floor(fx * img.width), Math.floor(fy * img.height), 1, 1).data.slice(0, 3));
    }, data, fx, fy);
  }

  async audioState() {
    return this.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  }
}

function near(rgb, want, tolerance) {
  return rgb.every((c, i) => Math.abs(c - want[i]) <= tolerance);
}

async function expectPixel(game, file, fx, fy, want, tolerance) {
  const rgb = await game.pixel(file, fx, fy);
  if (!near(rgb, want, tolerance))
    fail(`${path.basename(file)} at ${fx} ${fy} is ${rgb}, expected ${want} within ${tolerance}`);
}

// The longest gap between the page's animation frames once the game draws: a long frame of the
// game (its loading included) holds them all back.
function watchFrameGaps() {
  window.longestFrameGap = 0;
  let last = 0;
  const tick = (now) => {
    if (window.Module && Module.firstFrameAt) {
      if (last) window.longestFrameGap = Math.max(window.longestFrameGap, now - last);
      last = now;
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

async function loadGame(page, url) {
  const started = Date.now();
  await page.evaluateOnNewDocument(watchFrameGaps);
  await page.goto(url);
  const game = new Game(page, await page.createCDPSession());
  await page.waitForFunction(() => window.Module && Module.firstFrameAt, { timeout: 90000 });
  const firstFrame = await page.evaluate(() => Module.firstFrameAt);
  await game.until('screen MainMenu', 90);
  const menu = await page.evaluate(() => performance.now());
  const gap = await page.evaluate(() => window.longestFrameGap);
  console.log(`loaded: first frame ${Math.round(firstFrame)} ms, main menu ${Math.round(menu)} ms ` +
    `after navigation (${Date.now() - started} ms in all); longest frame until then ` +
    `${Math.round(gap)} ms`);
  return game;
}

async function run(url) {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    // Software WebGL 2; sound waits for a tap, as on a phone.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=user-gesture-required'],
  });
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => {
      if (/^carrom|WebGL|error/i.test(m.text())) console.log('page:', m.text());
      // Titles are set in the display face the page carries, not the text face standing in.
      if (/no display font/.test(m.text())) errors.push(m.text());
    });
    await page.setViewport({ width: 854, height: 480, deviceScaleFactor: 2, isMobile: true,
      hasTouch: true, isLandscape: true });
    let game = await loadGame(page, url + '?seed=7');

    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    if (canvas[0] !== 1708 || canvas[1] !== 960)
      fail(`the canvas draws ${canvas} pixels, not the screen at the device's pixel ratio`);
    const menuShot = await game.screenshot('web-menu.png');
    // The orange PLAY button left of its label, and the board under the menu.
    await expectPixel(game, menuShot, 0.4, 0.375, [240, 165, 60], 45);
    await expectPixel(game, menuShot, 0.3, 0.5, [140, 125, 95], 45);
    // Headless Chromium starts sound without a tap; a phone holds it until one. The page's tap
    // must start a held sound.
    const audioBefore = await game.audioState();
    if (!audioBefore) fail('the game opened no sound');
    await page.evaluate(() => Module.SDL2.audioContext.suspend());

    await game.touch('tap Canvas/MainMenu/PlayBtn');
    await game.until('screen ModeTypeSelect');
    const audioAfter = await game.audioState();
    if (audioAfter !== 'running') fail(`sound ${audioAfter} after the first tap`);
    await game.touch('tap Canvas/ModeTypeSelect/TwoPlayerBtn');
    await game.until('screen EnterName');
    await game.touch('tap Canvas/EnterName/PlayBtn');
    // A fresh installation's first match asks for a control and shows how to play first.
    await game.until('screen SelectControl');
    await game.touch('tap Canvas/SelectControl/ContinueBtn');
    await game.until('screen Help');
    await game.touch('tap 0.5 0.5');
    await game.until('screen InGame');
    await game.expect('modeType = 1');
    await game.until('toss', 60);
    await game.until('standing', 30);
    await sleep(1000);  // the view settles on the striker

    // Real frames come as the machine allows: the finger's slide lands the striker near 3.
    await game.touch('striker 3');
    const placed = (await game.state()).striker.x;
    if (Math.abs(placed - 3) > 1.5) fail(`the striker slid to x ${placed}, not near 3`);
    await game.touch('aim -8');
    const before = await game.state();
    await page.evaluate(() => { Module.frameWork = []; });
    await game.touch('shoot 0.8');
    await game.until('ballIsStanding = false', 5);
    await game.until('standing', 60);
    const work = await page.evaluate(() => Module.frameWork.slice());
    const after = await game.state();
    const moved = after.pieces.filter((p, i) =>
      Math.hypot(p.x - before.pieces[i].x, p.z - before.pieces[i].z) > 0.01);
    if (moved.length === 0) fail('the shot moved no piece: ' + JSON.stringify(after));
    console.log(`shot: ${moved.length} pieces moved, ${after.ballsPottedCount} pocketed; ` +
      `frame work median ${median(work).toFixed(2)} ms over ${work.length} frames`);
    const matchShot = await game.screenshot('web-match.png');
    await expectPixel(game, matchShot, 0.4, 0.75, [245, 240, 195], 60);

    // The browser's back gesture pauses the match; the pause menu leaves it.
    await page.evaluate(() => history.back());
    await game.until('screen Pause');
    await game.touch('tap Canvas/Pause/BG/QuitBtn');
    await game.until('screen MessageBox');
    await game.touch('tap Canvas/MessageBox/BG/Buttons/Btn2');
    await game.until('screen MainMenu');

    await game.touch('tap Canvas/MainMenu/SettingsBtn');
    await game.until('screen Settings');
    await game.expect('guideType = 1');
    await game.touch('tap Canvas/Settings/BG/Group0/GuideBtn');
    await game.expect('guideType = 2');
    await page.keyboard.press('Escape');
    await game.until('screen MainMenu');
    await page.waitForFunction(() => Module.filesPersisted(), { timeout: 10000 });

    game = await loadGame(page, url + '?seed=7');  // the page loaded again
    await game.expect('guideType = 2');
    if (errors.length) fail('the page reported: ' + errors.join('; '));
    console.log('passed: menu, match, touch shot, back gesture, setting kept over a reload');
  } finally {
    await browser.close();
  }
}

(async () => {
  const { server, url } = await serve();
  try {
    await run(url);
  } catch (e) {
    console.log('FAILED: ' + e.message);
    process.exitCode = 1;
  } finally {
    server.kill();
  }
})();
