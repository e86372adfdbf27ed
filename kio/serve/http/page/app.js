"use strict";
// The board's page: 16 output switches and 16 input lamps kept live by the server's event stream, and a
// logic-analyser view of the last ten minutes. The states shown are always the board's read-back: a switch that was
// pressed looks pending until the board says it followed.

const HISTORY_MS = 10 * 60 * 1000;
const SIGNALS_PER_DIRECTION = 16;
const RECONNECT_MS = 2000;
const SVG = "http://www.w3.org/2000/svg";

const signals = new Map();
const link = { connected: false, readsFailing: false, readDetail: "", writeProblem: "" };
let events = null;

function element(tag, className, text) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (text !== undefined) made.textContent = text;
  return made;
}

// One row of a box: number, lamp, name and state word, placed as the bench places it (0 at the bottom).
function makeSignal(kind, n) {
  const output = kind === "out";
  const row = element(output ? "button" : "li", "signal c" + Math.floor(n / 8) + " r" + (n % 8));
  const signal = {
    id: kind + n, kind, n, name: "", active: null, pending: null, history: [], row,
    lamp: element("span", "lamp"), nameText: element("span", "name"), stateText: element("span", "state", "unknown"),
  };
  signal.lamp.setAttribute("aria-hidden", "true");
  row.append(element("span", "sr-only", output ? "Output " : "Input "), element("span", "num", String(n)),
             signal.lamp, signal.nameText, signal.stateText);
  if (output) {
    row.type = "button";
    row.dataset.output = String(n);
    row.setAttribute("aria-pressed", "false");
    signal.stateText.setAttribute("aria-hidden", "true");
    row.addEventListener("click", () => switchOutput(signal));
  }
  signals.set(signal.id, signal);
  return row;
}

function title(signal) {
  const what = (signal.kind === "out" ? "Output " : "Input ") + signal.n;
  return signal.name ? what + " " + signal.name : what;
}

function stateWord(signal, active) {
  if (signal.kind === "out") return active ? "on" : "off";
  return active ? "high" : "low";
}

// Shows a state the board read back; `told` says whether to announce it.
function showState(signal, active, told) {
  const changed = signal.active !== active;
  if (changed) {
    signal.active = active;
    signal.history.push({ t: Date.now(), active });
  }
  if (signal.pending !== null && signal.pending === active) signal.pending = null;
  // The bench's colours: lime for data bit 1 (output off, input high), red for bit 0.
  const bit = signal.kind === "out" ? !active : active;
  signal.lamp.className = "lamp " + (bit ? "bit1" : "bit0");
  signal.stateText.textContent = signal.pending !== null ? "switching…" : stateWord(signal, active);
  if (signal.kind === "out") {
    signal.row.setAttribute("aria-pressed", active ? "true" : "false");
    signal.row.classList.toggle("pending", signal.pending !== null);
    if (signal.pending === null) signal.row.removeAttribute("aria-busy");
  }
  if (changed && told) announce(title(signal) + ": " + stateWord(signal, active));
}

function showName(signal, name) {
  if (signal.name === name) return;
  signal.name = name;
  signal.nameText.textContent = name;
}

function announce(text) {
  const region = document.getElementById("announce");
  region.textContent = text;
}

function showBanner() {
  const banner = document.getElementById("banner");
  let text = "";
  if (!link.connected) text = "The connection to kio is lost. Reconnecting…";
  else if (link.readsFailing) text = "The board cannot be read: " + link.readDetail;
  else if (link.writeProblem) text = link.writeProblem;
  banner.textContent = text;
  banner.hidden = text === "";
  const state = document.getElementById("link");
  state.textContent = link.connected ? "live" : "reconnecting…";
  state.classList.toggle("up", link.connected);
}

// kio get --json's document with "time".
function showBoard(board, told) {
  for (const output of board.outputs) {
    const signal = signals.get("out" + output.n);
    showName(signal, output.name);
    showState(signal, output.on, told);
  }
  for (const input of board.inputs) {
    const signal = signals.get("in" + input.n);
    showName(signal, input.name);
    showState(signal, input.high, told);
  }
  document.getElementById("device").textContent = "device " + board.device;
  drawTimeline();
}

async function request(method, path, body) {
  const options = { method, headers: { Accept: "application/json" }, credentials: "same-origin" };
  if (body !== undefined) {
    options.headers["Content-Type"] = "application/json";
    options.body = JSON.stringify(body);
  }
  const response = await fetch(path, options);
  if (response.status === 401) {
    location.assign("/login");
    throw new Error("login needed");
  }
  const type = response.headers.get("Content-Type") || "";
  const parsed = type.includes("json") ? await response.json() : null;
  return { status: response.status, ok: response.ok, body: parsed };
}

// Board reads asked and the latest shown: an answer overtaken by a later one is not shown over it.
let boardsAsked = 0;
let boardShown = 0;

async function loadBoard() {
  const asked = ++boardsAsked;
  try {
    const answer = await request("GET", "/api/v1/board");
    if (asked < boardShown) return;
    boardShown = asked;
    if (answer.ok) {
      link.readsFailing = false;
      showBoard(answer.body, false);
    } else if (answer.status === 503 && answer.body) {
      link.readsFailing = true;
      link.readDetail = answer.body.detail;
    }
  } catch (error) {
    // The event stream tells when kio is away; it loads the board again when it is back.
  }
  showBanner();
}

async function loadAbout() {
  try {
    const answer = await request("GET", "/api/v1/about");
    if (!answer.ok) return;
    document.getElementById("board-name").textContent = answer.body.board || "The board";
    document.title = "kio: " + (answer.body.board || "the board");
    document.getElementById("version").textContent = "kio " + answer.body.version;
  } catch (error) {
    // The heading keeps its placeholder.
  }
}

async function switchOutput(signal) {
  if (signal.pending !== null || signal.active === null) return;
  const on = !signal.active;
  signal.pending = on;
  signal.row.classList.add("pending");
  signal.row.setAttribute("aria-busy", "true");
  signal.stateText.textContent = "switching…";
  announce(title(signal) + ": switching " + (on ? "on" : "off"));
  try {
    const answer = await request("PUT", "/api/v1/outputs/" + signal.n, { on });
    if (answer.ok) {
      link.writeProblem = "";
      showBoard(answer.body, true);
    } else {
      link.writeProblem = answer.body ? answer.body.detail : "Output " + signal.n + " was not switched.";
      announce(link.writeProblem);
    }
  } catch (error) {
    link.writeProblem = "Output " + signal.n + " was not switched: kio did not answer.";
  }
  // Whatever was answered, the switch shows what the board says, not what was asked.
  if (signal.pending !== null) {
    signal.pending = null;
    if (signal.active !== null) showState(signal, signal.active, false);
  }
  showBanner();
}

function connect() {
  events = new EventSource("/api/v1/events");
  events.addEventListener("open", () => {
    link.connected = true;
    showBanner();
    loadBoard();
  });
  events.addEventListener("error", () => {
    link.connected = false;
    showBanner();
    // EventSource tries again by itself unless the server answered with something other than a stream.
    if (events.readyState === EventSource.CLOSED) {
      events.close();
      // A refused stream may mean the session ended: any API answer of 401 leads to the login page.
      loadAbout();
      setTimeout(connect, RECONNECT_MS);
    }
  });
  events.addEventListener("change", (event) => {
    const change = JSON.parse(event.data);
    const signal = signals.get(change.signal);
    if (!signal) return;
    showName(signal, change.name);
    showState(signal, change.state === "on" || change.state === "high", true);
    drawTimeline();
  });
  events.addEventListener("read-failed", (event) => {
    link.readsFailing = true;
    link.readDetail = JSON.parse(event.data).detail;
    showBanner();
  });
  events.addEventListener("read-ok", () => {
    link.readsFailing = false;
    showBanner();
    loadBoard();
  });
}

function svg(tag, attributes, text) {
  const made = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, String(value));
  if (text !== undefined) made.textContent = text;
  return made;
}

// One trace per signal, outputs first, the last ten minutes from left to right; an edge at every change.
function drawTimeline() {
  const picture = document.getElementById("timeline");
  const width = Math.max(320, Math.round(picture.getBoundingClientRect().width) || 1000);
  const rows = SIGNALS_PER_DIRECTION * 2;
  const rowHeight = 15;
  const axisHeight = 18;
  const height = rows * rowHeight + axisHeight;
  const left = width < 600 ? 70 : 130;
  const plot = width - left - 8;
  const now = Date.now();
  const start = now - HISTORY_MS;
  const x = (t) => left + ((Math.max(t, start) - start) / HISTORY_MS) * plot;
  picture.setAttribute("viewBox", "0 0 " + width + " " + height);
  const parts = [];
  for (let minute = 0; minute <= 10; minute += 1) {
    const at = left + (minute / 10) * plot;
    parts.push(svg("line", { class: "gridline", x1: at, y1: 0, x2: at, y2: rows * rowHeight }));
    if (minute % 2 === 0) {
      const label = minute === 10 ? "now" : "−" + (10 - minute) + " min";
      parts.push(svg("text", { class: "axis", x: at, y: height - 4, "text-anchor": minute === 10 ? "end" : "middle" }, label));
    }
  }
  let index = 0;
  for (const signal of signals.values()) {
    const top = index * rowHeight;
    const high = top + 3;
    const low = top + rowHeight - 3;
    const label = signal.id + (signal.name ? " " + signal.name : "");
    parts.push(svg("text", { class: "label", x: 4, y: top + rowHeight - 4 }, label.length > 18 ? label.slice(0, 17) + "…" : label));
    // Keep the last change before the window: it says the level the window starts at.
    while (signal.history.length > 1 && signal.history[1].t < start) signal.history.shift();
    // Before the page's first read-back nothing is known: a faint dotted line at mid level.
    const known = signal.history.length > 0 ? x(signal.history[0].t) : left + plot;
    if (known > left) {
      const middle = top + rowHeight / 2;
      parts.push(svg("path", { class: "nodata", d: "M" + left + " " + middle + " H" + known.toFixed(1) }));
    }
    if (signal.history.length > 0) {
      let path = "";
      signal.history.forEach((entry, position) => {
        const at = x(entry.t);
        const level = entry.active ? high : low;
        path += position === 0 ? "M" + at.toFixed(1) + " " + level : " H" + at.toFixed(1) + " V" + level;
      });
      path += " H" + (left + plot).toFixed(1);
      parts.push(svg("path", { class: "trace " + signal.kind, d: path, "data-signal": signal.id }));
    }
    index += 1;
  }
  picture.replaceChildren(...parts);
}

function build() {
  const outputs = document.getElementById("outputs");
  const inputs = document.getElementById("inputs");
  for (let n = 0; n < SIGNALS_PER_DIRECTION; n += 1) outputs.append(makeSignal("out", n));
  for (let n = 0; n < SIGNALS_PER_DIRECTION; n += 1) inputs.append(makeSignal("in", n));
  showBanner();
  drawTimeline();
  loadAbout();
  // The board at once, beside the stream; read again once the stream is open, since changes count from there.
  loadBoard();
  connect();
  setInterval(drawTimeline, 1000);
  window.addEventListener("resize", drawTimeline);
}

build();
