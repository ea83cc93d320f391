// Plays terminal output on xterm.js's headless emulator and prints the screen cell by cell.
//
//   node play.js SCRIPT.json
//
// SCRIPT: {"cols": 80, "rows": 25, "steps": [{"data": BASE64} | {"resize": [cols, rows]} |
// {"snap": NAME}]}. Prints one JSON object: NAME -> rows of cells [text, fg, bg, flags], fg and
// bg as "mode:value" (default, palette or RGB), flags b (bold) i (inverse) u (underline).
"use strict";
const fs = require("fs");
const { Terminal } = require("@xterm/headless");

const script = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
const term = new Terminal({
  cols: script.cols, rows: script.rows, allowProposedApi: true, scrollback: 0,
});

function colour(mode, value) {
  return mode === 0 ? "default" : `${mode}:${value}`;
}

function snapshot() {
  const buffer = term.buffer.active;
  const rows = [];
  for (let y = 0; y < term.rows; ++y) {
    const line = buffer.getLine(buffer.viewportY + y);
    const row = [];
    for (let x = 0; x < term.cols; ++x) {
      const c = line.getCell(x);
      const flags = (c.isBold() ? "b" : "") + (c.isInverse() ? "i" : "") +
                    (c.isUnderline() ? "u" : "");
      row.push([c.getChars(), colour(c.getFgColorMode(), c.getFgColor()),
                colour(c.getBgColorMode(), c.getBgColor()), flags]);
    }
    rows.push(row);
  }
  return { cursor: [buffer.cursorX, buffer.cursorY], base: buffer.baseY, rows };
}

const snaps = {};
let i = 0;
function next() {
  if (i === script.steps.length) {
    process.stdout.write(JSON.stringify(snaps));
    return;
  }
  const step = script.steps[i++];
  if (step.resize) {
    term.resize(step.resize[0], step.resize[1]);
    next();
  } else if (step.snap) {
    snaps[step.snap] = snapshot();
    next();
  } else {
    term.write(Buffer.from(step.data, "base64"), next);
  }
}
next();
