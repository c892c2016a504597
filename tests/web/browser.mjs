// Drives the web build in headless Chromium: serves the folder on loopback,
// loads the start page, starts the production with a click and reports what
// the page did as one JSON line on stdout. Each failure is one line on
// stderr and exit status 1.
//
// node browser.mjs SITE_DIR capture OUT_DIR WxH TIMES plain|neon
//     captures the frames at TIMES (ms, comma-separated) into OUT_DIR
// node browser.mjs SITE_DIR play SECONDS
//     plays with sound from the start page; SECONDS bounds the whole run
// node browser.mjs SITE_DIR clock
//     plays a few seconds in developer mode, reading the demo time from the
//     window title against the audio clock
// PLAYWRIGHT_CORE names the playwright-core module folder.
import { createServer } from "node:http";
import { readFile, writeFile, mkdir } from "node:fs/promises";
import { createRequire } from "node:module";
import path from "node:path";

const require = createRequire(import.meta.url);
const { chromium } = require(process.env.PLAYWRIGHT_CORE || "playwright-core");

const [site, command, ...rest] = process.argv.slice(2);
const types = {
    ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
    ".data": "application/octet-stream", ".png": "image/png", ".txt": "text/plain",
};

// The console of the page open now, shown with a failure.
let consoleLines = [];

function die(text) {
    const console = consoleLines.length ? `\nthe console:\n  ${consoleLines.join("\n  ")}` : "";
    process.stderr.write(`browser: ${text}${console}\n`);
    process.exit(1);
}

// A static server of the folder on 127.0.0.1, on a port the system picks.
function serve(folder) {
    const server = createServer(async (request, response) => {
        const name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
        const file = path.join(folder, name === "/" ? "index.html" : path.normalize(name));
        if (!file.startsWith(folder)) {
            response.writeHead(403).end();
            return;
        }
        try {
            const body = await readFile(file);
            response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// The page with its console and its uncaught errors recorded; the size is
// that of the window the production fills.
async function openPage(browser, url, width, height) {
    const page = await browser.newPage({ viewport: { width, height } });
    const problems = [];
    const lines = [];
    consoleLines = lines;
    page.on("console", (message) => {
        lines.push(`${message.type()}: ${message.text()}`);
        if (message.type() === "error")
            problems.push(message.text());
    });
    page.on("pageerror", (error) => problems.push(String(error)));
    page.on("requestfailed", (request) => problems.push(`request failed: ${request.url()}`));
    await page.goto(url);
    await page.waitForFunction(() => !document.getElementById("go").disabled || document.querySelector(".problem"),
                               null, { timeout: 60000 });
    const trouble = await page.evaluate(() => document.querySelector(".problem")?.textContent);
    if (trouble)
        die(`the start page says: ${trouble}`);
    return { page, problems };
}

// Starts with a click on the start button and waits for the first frame;
// milliseconds from the click to the end of the first frame.
async function startProduction(page) {
    await page.click("#go");
    await page.waitForFunction(() => window.vella.frames > 0 || window.vella.exitStatus !== null || window.vella.problem,
                               null, { timeout: 60000 });
    const problem = await page.evaluate(() => window.vella.problem);
    if (problem)
        die(`the page says: ${problem}`);
    return page.evaluate(() => window.vella.firstFrameAt - window.vella.startedAt);
}

async function waitForExit(page, seconds) {
    await page.waitForFunction(() => window.vella.exitStatus !== null || window.vella.problem, null,
                               { timeout: seconds * 1000, polling: 500 });
    const problem = await page.evaluate(() => window.vella.problem);
    if (problem)
        die(`the page says: ${problem}`);
    return page.evaluate(() => window.vella.exitStatus);
}

async function programFile(page, name) {
    const bytes = await page.evaluate((file) => {
        try {
            return Array.from(Module.FS.readFile(file));
        } catch {
            return null;
        }
    }, name);
    return bytes && Buffer.from(bytes);
}

function checkConsole(problems) {
    if (problems.length > 0)
        die(`errors on the console:\n  ${problems.join("\n  ")}`);
}

async function capture(browser, base, [outDir, size, times, look]) {
    const [width, height] = size.split("x").map(Number);
    const words = ["--no-dialog", "--windowed", "--mode", size, "--samples", "0", "--capture", "/shots", "--at", times];
    if (look === "neon")
        words.push("--neon");
    const { page, problems } = await openPage(browser, `${base}/?args=${encodeURIComponent(words.join(" "))}`,
                                                     width, height);
    await startProduction(page);
    const status = await waitForExit(page, 900);
    if (status !== 0) {
        const log = (await programFile(page, "/log.txt"))?.toString() ?? "";
        die(`the capture ended with status ${status}; log.txt:\n${log}`);
    }
    await mkdir(outDir, { recursive: true });
    for (const time of times.split(",")) {
        const frame = await programFile(page, `/shots/frame_${time}.png`);
        if (!frame)
            die(`the capture wrote no frame at ${time} ms`);
        await writeFile(path.join(outDir, `frame_${time}.png`), frame);
    }
    checkConsole(problems);
    return { status };
}

// What the viewer does: the start page with its choices, a click on Start,
// the production with sound to its end.
async function play(browser, base, [seconds]) {
    const { page, problems } = await openPage(browser, `${base}/`, 640, 360);
    const picture = await page.evaluate(() => document.querySelector("#form img").naturalWidth);
    if (!picture)
        die("the start page shows no title picture");
    await page.uncheck("#fullscreen");
    const firstFrameMs = await startProduction(page);
    // Each processing event of SDL's audio node runs the program's callback.
    await page.evaluate(() => {
        window.vella.audioCallbacks = 0;
        Module.SDL2.audio.scriptProcessorNode.addEventListener("audioprocess", () => window.vella.audioCallbacks++);
    });
    await page.waitForTimeout(2000);
    const audio = await page.evaluate(() => ({
        state: Module.SDL2?.audioContext?.state,
        callbacks: window.vella.audioCallbacks,
    }));
    if (audio.state !== "running")
        die(`the audio context is ${audio.state}, not running, after the click`);
    if (!(audio.callbacks > 0))
        die("the audio callback did not run after the click");
    const status = await waitForExit(page, Number(seconds));
    const log = (await programFile(page, "/log.txt"))?.toString() ?? "";
    if (status !== 0)
        die(`the production ended with status ${status}; log.txt:\n${log}`);
    checkConsole(problems);
    const frames = await page.evaluate(() => window.vella.frames);
    return { status, firstFrameMs, frames, audioCallbacks: audio.callbacks, log };
}

// The demo time (developer mode puts it in the title) against the audio
// clock over a few seconds of play.
async function clock(browser, base) {
    const words = ["--no-dialog", "--windowed", "--mode", "640x360", "--samples", "0", "--developer", "--no-watch"];
    const { page, problems } = await openPage(browser, `${base}/?args=${encodeURIComponent(words.join(" "))}`,
                                                     640, 360);
    await startProduction(page);
    const sample = () => page.evaluate(() => ({
        demo: Number((/time = (-?\d+)/.exec(document.title) || [])[1]),
        audio: Module.SDL2.audioContext.currentTime * 1000,
    }));
    await page.waitForTimeout(1000);
    const first = await sample();
    await page.waitForTimeout(4000);
    const last = await sample();
    checkConsole(problems);
    return { demoMs: last.demo - first.demo, audioMs: last.audio - first.audio };
}

const commands = { capture, play, clock };
if (!commands[command])
    die(`unknown command ${command}`);
const server = await serve(path.resolve(site));
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
    executablePath: process.env.VELLA_CHROMIUM || "/usr/bin/chromium",
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist"],
});
try {
    const result = await commands[command](browser, base, rest);
    process.stdout.write(JSON.stringify(result) + "\n");
} catch (error) {
    die(String(error.stack || error));
} finally {
    await browser.close();
    server.close();
}
