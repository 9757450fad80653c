// SPDX-License-Identifier: MIT
// Reads the PNG files the browser test compares: chromium's screenshots and
// the headless program's `screen` dumps (8 bits a channel, not interlaced),
// into one lit-or-dark value a pixel.
"use strict";
const zlib = require("zlib");

const kChannels = { 0: 1, 2: 3, 4: 2, 6: 4 };  // by colour type

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// { width, height, lit: Uint8Array of width * height, 1 where the pixel is
// bright, mixed: how many pixels are neither pure black nor pure white }
function readPng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG file");
  let width = 0, height = 0, type = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at), kind = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || body[12] !== 0 || !(type in kChannels))
        throw new Error("a PNG of a kind these tests do not read");
    } else if (kind === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const n = kChannels[type], stride = width * n;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= n ? pixels[y * stride + i - n] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = i >= n && y > 0 ? pixels[(y - 1) * stride + i - n] : 0;
      const f = [0, a, b, Math.floor((a + b) / 2), paeth(a, b, c)][filter];
      if (f === undefined) throw new Error("a PNG filter these tests do not know");
      pixels[y * stride + i] = (line[i] + f) & 255;
    }
  }
  const lit = new Uint8Array(width * height);
  let mixed = 0;
  const colours = type === 0 || type === 4 ? 1 : 3;
  for (let p = 0; p < width * height; ++p) {
    const v = pixels[p * n];
    lit[p] = v >= 128 ? 1 : 0;
    let pure = v === 0 || v === 255;
    for (let c = 1; c < colours; ++c) pure = pure && pixels[p * n + c] === v;
    if (!pure) ++mixed;
  }
  return { width, height, lit, mixed };
}

module.exports = { readPng };
