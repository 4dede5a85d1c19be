#!/usr/bin/env node
// Writes brotli (.br) and gzip (.gz) copies of the page's files in the
// browser build's folder, for web/serve.mjs (or any static server that
// serves pre-compressed files): node web/compress.mjs build-web.
// A copy newer than its file is kept.
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const folder = process.argv[2] ?? 'build-web';
const PAGE = /\.(html|js|mjs|css|wasm|data|json|svg)$/;
let written = 0;
for (const name of readdirSync(folder)) {
  const file = join(folder, name);
  if (!PAGE.test(name) || !statSync(file).isFile()) continue;
  const mtime = statSync(file).mtimeMs;
  const fresh = (copy) => {
    try {
      return statSync(copy).mtimeMs >= mtime;
    } catch {
      return false;
    }
  };
  const bytes = readFileSync(file);
  if (!fresh(file + '.br')) {
    writeFileSync(file + '.br', brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11,
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }));
    written++;
  }
  if (!fresh(file + '.gz')) {
    writeFileSync(file + '.gz', gzipSync(bytes, { level: 9 }));
    written++;
  }
}
console.log(`compress: ${written} compressed copies written in ${folder}`);
