// The web game played in headless Chromium as on a phone held sideways (844x390 CSS
// pixels, device pixel ratio 2, touch): every press is a touch sent through the
// browser's DevTools protocol, the game's state is read back through the page
// (Module.halvaroPrint, Module.halvaroRect). The first level is played by touch up to
// the tow: the truck backed under the trailer with the stick, braked with a second
// finger, coupled, paused, and the empty trailer towed into the goal, which must not
// win (a level is won by its load); then stored progress is read back and written
// across reloads. Screenshots and measured figures land in OUT_DIR.
// Usage: node tools/web/browser-test.js BUILD_WEB_DIR OUT_DIR
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { serve } = require("./serve.js");

const [buildDir = "build-web", outDir = path.join(buildDir, "browser-test")] = process.argv.slice(2);
const viewport = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
const results = { passed: 0, failed: 0 };
const figures = {};

function step(name, ok, detail = "") {
  console.log(`browser test ${name}: ${ok ? "passed" : "FAILED"}${detail ? " (" + detail + ")" : ""}`);
  results[ok ? "passed" : "failed"]++;
  if (!ok) throw new Error(`${name} failed${detail ? ": " + detail : ""}`);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls the page until fn (run in the page) gives something truthy; that value, or
// null after timeoutMs.
async function until(page, fn, arg, timeoutMs) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const v = await page.evaluate(fn, arg).catch(() => null);
    if (v) return v;
    await sleep(100);
  }
  return null;
}
const print = (page, expr) => page.evaluate((e) => Module.halvaroPrint ? Module.halvaroPrint(e) : null, expr);
const rectOf = (page, p) => page.evaluate((q) => Module.halvaroRect ? Module.halvaroRect(q) : null, p);
const printIs = (page, expr, want, timeoutMs) =>
  until(page, ([e, w]) => Module.halvaroPrint && Module.halvaroPrint(e) === w, [expr, want], timeoutMs);

// Fingers on the screen, as the phone's touch screen reports them.
class Fingers {
  constructor(cdp) { this.cdp = cdp; this.down = new Map(); }
  points() { return [...this.down].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 8, radiusY: 8, force: 1 })); }
  async press(id, x, y) { this.down.set(id, { x, y }); await this.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: this.points() }); }
  async move(id, x, y) { this.down.set(id, { x, y }); await this.cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: this.points() }); }
  async lift(id) { this.down.delete(id); await this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: this.points() }); }
  // A tap at the centre of a UI element, held long enough for the game to see it.
  async tap(page, objectPath, id = 9) {
    const r = await until(page, (p) => Module.halvaroRect && Module.halvaroRect(p), objectPath, 10000);
    if (!r) throw new Error(`no ${objectPath} on screen to tap`);
    await this.press(id, r.x + r.width / 2, r.y + r.height / 2);
    await sleep(250);
    await this.lift(id);
  }
}

// Waits until the truck has stopped (its position still over a quarter second).
async function standStill(page, timeoutMs = 8000) {
  let last = NaN;
  for (let t = 0; t < timeoutMs; t += 250) {
    const z = Number(await print(page, "Truck:position.z"));
    if (Math.abs(z - last) < 0.005) return true;
    last = z;
    await sleep(250);
  }
  return false;
}

// The drive stick held at a deflection (-1..1, y +1 forward) from its centre.
async function holdStick(page, fingers, stickPath, dx, dy, id = 1) {
  const r = await rectOf(page, stickPath);
  if (!r) throw new Error(`no stick ${stickPath}`);
  const cx = r.x + r.width / 2, cy = r.y + r.height / 2, radius = Math.min(r.width, r.height) / 2;
  if (!fingers.down.has(id)) {
    await fingers.press(id, cx, cy);
    await sleep(150);
  }
  await fingers.move(id, cx + dx * radius, cy - dy * radius);
}

async function openGame(browser, url) {
  const page = await browser.newPage();
  page.on("pageerror", (e) => console.log("page error:", e.message));
  page.on("console", (m) => { if (/error|warning/i.test(m.text()) && !/GL Driver/.test(m.text())) console.log("page:", m.text()); });
  await page.setViewport(viewport);
  await page.goto(url);
  const firstFrame = await until(page, () => window.Module && Module.halvaroFirstFrameMs, null, 60000);
  return { page, firstFrame };
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const { server, served, port } = await serve(buildDir, 0);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "halvaro-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, userDataDir: profile,
    args: ["--no-sandbox", "--disable-gpu", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
      "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
      "--autoplay-policy=user-gesture-required"],
  });
  const url = `http://127.0.0.1:${port}/`;
  try {
    // The main menu.
    let { page, firstFrame } = await openGame(browser, url);
    step("page loads and draws", !!firstFrame, firstFrame && `first frame ${firstFrame.toFixed(0)} ms after navigation`);
    figures.firstFrameMs = Math.round(firstFrame);
    figures.downloadedBytes = served.bytes;
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    step("canvas is the page times the pixel ratio", size[0] === 1688 && size[1] === 780, size.join("x"));
    const scrolls = await page.evaluate(() => document.documentElement.scrollHeight <= innerHeight && document.documentElement.scrollWidth <= innerWidth);
    step("the page does not scroll", scrolls);
    await sleep(500);
    await page.screenshot({ path: path.join(outDir, "main-menu.png") });
    // Held upright, the phone is asked to turn.
    await page.setViewport({ ...viewport, width: viewport.height, height: viewport.width, isLandscape: false });
    const turn = await until(page, () => getComputedStyle(document.getElementById("turn")).display === "flex", null, 3000);
    await page.screenshot({ path: path.join(outDir, "portrait.png") });
    await page.setViewport(viewport);
    step("upright, the page asks to turn the phone", !!turn);
    await until(page, () => getComputedStyle(document.getElementById("turn")).display === "none", null, 3000);
    const audioBefore = await page.evaluate(() => Object.values(AL.contexts).map((c) => c.audioCtx.state).join(","));

    let fingers = new Fingers(await page.createCDPSession());
    // Quit: a page cannot close itself, the game goes on at the main menu.
    const framesBefore = await page.evaluate(() => Module.halvaroFrames);
    await fingers.tap(page, "MenuCanvas/Quit");
    await sleep(1500);
    const framesAfter = await page.evaluate(() => Module.halvaroFrames);
    step("Quit keeps the game at the main menu", framesAfter > framesBefore + 2 && !!(await rectOf(page, "MenuCanvas/Play")),
      `${framesAfter - framesBefore} frames on`);
    // PLAY, then the first level's tile.
    await fingers.tap(page, "MenuCanvas/Play");
    step("PLAY opens the level menu", !!(await until(page, () => Module.halvaroRect("LevelCanvas/Levels/Level1"), null, 15000)));
    const audioAfter = await until(page, () => Object.values(AL.contexts).every((c) => c.audioCtx.state === "running") && "running", null, 5000);
    step("sound runs after the first tap", audioAfter === "running", `${audioBefore} before it`);
    step("a fresh browser has the second level locked", (await print(page, "LevelCanvas/Levels/Level2:Button.interactable")) === "false");
    await fingers.tap(page, "LevelCanvas/Levels/Level1");
    step("the level tile opens the level", !!(await until(page, () => Module.halvaroRect("Hud/SelectTruck"), null, 30000)));
    await fingers.tap(page, "ObjectiveCard/Box/Start");
    step("Start dismisses the objective card", !!(await printIs(page, "ObjectiveCard:active", "false", 5000)));

    // The truck, backed under the trailer with the stick, braked with a second finger.
    await fingers.tap(page, "Hud/SelectTruck");
    step("Truck starts the tractor", !!(await printIs(page, "MenuSceneSym.canvasTruck.enabled", "true", 15000)));
    await sleep(1500);  // its start sequence
    const z0 = Number(await print(page, "Truck:position.z"));
    await holdStick(page, fingers, "Truck/CanvasTruck/Drive", 0, -0.5);
    await sleep(1500);
    await page.screenshot({ path: path.join(outDir, "level-finger-on-stick.png") });
    const greenLamp = "Truck:ZKTTruckController.connectedImGreen.enabled";
    const near = await printIs(page, greenLamp, "true", 90000);
    const z1 = Number(await print(page, "Truck:position.z"));
    step("a drag on the stick backs the truck to the trailer", !!near && z1 < z0 - 1, `z ${z0.toFixed(2)} -> ${z1.toFixed(2)}`);
    const brake = await rectOf(page, "Truck/CanvasTruck/Brake");
    const pressBrake = () => fingers.press(2, brake.x + brake.width / 2, brake.y + brake.height / 2);
    await pressBrake();  // two fingers at once
    const braking = await printIs(page, "Truck:ZKTTruckController.bracKeye_Bool", "false", 5000);
    step("a second finger brakes while the first holds the stick", !!braking && fingers.down.size === 2);
    await fingers.lift(1);
    await standStill(page);
    await fingers.lift(2);
    // A slow frame can carry the truck past the kingpin: creep back under it, as a player would.
    for (let i = 0; i < 6 && (await print(page, greenLamp)) !== "true"; i++) {
      const z = Number(await print(page, "Truck:position.z"));
      await holdStick(page, fingers, "Truck/CanvasTruck/Drive", 0, z < z1 ? 0.3 : -0.3);
      await printIs(page, greenLamp, "true", 4000);
      await fingers.lift(1);
      await pressBrake();
      await standStill(page);
      await fingers.lift(2);
    }
    await fingers.tap(page, "Truck/CanvasTruck/Couple");
    step("Couple couples the trailer",
      !!(await printIs(page, "Truck/CanvasTruck/Indicators/CoupledCaption/Coupled:Image.enabled", "true", 15000)));

    // Pause and go on.
    await fingers.tap(page, "Hud/PauseButton");
    step("the pause button pauses", !!(await printIs(page, "PauseGame.isPause", "true", 10000)));
    await page.screenshot({ path: path.join(outDir, "level-paused.png") });
    await fingers.tap(page, "Panels/PausePanel/Box/Resume");
    step("Resume goes on", !!(await printIs(page, "PauseGame.isPause", "false", 10000)));

    // The tow into the goal; the frame times of the level meanwhile. The trailer comes
    // without its load, so the goal must not give the win.
    await holdStick(page, fingers, "Truck/CanvasTruck/Drive", 0, 0.6);
    await sleep(3000);
    figures.level1Frames = await page.evaluate(() => Module.halvaroFrameStats());
    const inGoal = await until(page, () => Number(Module.halvaroPrint("Trailer:position.z")) > 56, null, 240000);
    await fingers.lift(1);
    await sleep(2000);
    await page.screenshot({ path: path.join(outDir, "empty-trailer-in-goal.png") });
    step("the empty trailer towed into the goal wins nothing",
      !!inGoal && (await print(page, "Panels/WinPanel:active")) === "false");

    // A player who won the first level before: their stored progress (as the game writes
    // it) in the browser's storage, then a reload. The level menu reads it back.
    const won = JSON.stringify({ CurrentLvlMaxKey: 1, LevelBestMs1: 154506, LevelStars1: 3 });
    await page.evaluate((text) => {
      if (!FS.analyzePath("/save/halvaro").exists) FS.mkdir("/save/halvaro");
      FS.writeFile("/save/halvaro/prefs.json", text);
      Module.halvaroPersist();
    }, won);
    await until(page, () => Module.halvaroSynced, null, 10000);
    const reopenLevelMenu = async () => {
      await page.close();
      ({ page } = await openGame(browser, url));
      fingers = new Fingers(await page.createCDPSession());
      await fingers.tap(page, "MenuCanvas/Play");
      return await until(page, () => Module.halvaroRect("LevelCanvas/Levels/Level1"), null, 15000);
    };
    await reopenLevelMenu();
    const kept = await printIs(page, "LevelCanvas/Levels/Level2:Button.interactable", "true", 15000);
    await sleep(500);
    await page.screenshot({ path: path.join(outDir, "level-menu-after-reload.png") });
    step("after a reload the stored progress shows the second level unlocked", !!kept);
    // The game's own write: Reset progress, confirmed, is kept across the next reload.
    await fingers.tap(page, "LevelCanvas/Reset");
    await fingers.tap(page, "LevelCanvas/ConfirmReset/Box/Yes");
    const locked = await printIs(page, "LevelCanvas/Levels/Level2:Button.interactable", "false", 10000);
    step("the progress is written to the browser's storage",
      !!locked && !!(await until(page, () => Module.halvaroSyncs > 0 && Module.halvaroSynced, null, 10000)));
    await reopenLevelMenu();
    step("after the next reload the reset is kept",
      (await print(page, "LevelCanvas/Levels/Level2:Button.interactable")) === "false");
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.writeFileSync(path.join(outDir, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
    console.log("browser figures: " + JSON.stringify(figures));
  }
}

main().then(
  () => { console.log(`${results.passed} passed, ${results.failed} failed`); },
  (e) => { console.error("browser test: " + e.message); console.log(`${results.passed} passed, ${results.failed + (results.failed ? 0 : 1)} failed`); process.exit(1); },
);
