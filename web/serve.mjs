#!/usr/bin/env node
// Serves the browser build (make serve): node web/serve.mjs [folder] [--port N]
// [--host H] [--cert FILE --key FILE]. Plain HTTP on 127.0.0.1 by default,
// which a phone reaches through `adb reverse` as a secure context; with a
// certificate and key it serves HTTPS (for a phone on the same network,
// --host 0.0.0.0). Prints "serving URL" once listening; port 0 picks a free one.
// A file with a compressed copy next to it (FILE.br, FILE.gz: make web writes
// them, web/compress.mjs) is sent compressed to a browser that accepts it,
// unless the copy is older than the file.
import { createServer as createHttp } from 'node:http';
import { createServer as createHttps } from 'node:https';
import { readFile, stat } from 'node:fs/promises';
import { readFileSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.json': 'application/json', '.png': 'image/png', '.svg': 'image/svg+xml',
};

// The encodings a request accepts ("br;q=1.0, gzip" -> ['br', 'gzip']), q=0 left out.
function accepted(header) {
  return header.split(',').map((part) => part.trim().split(';')).filter(([name, ...params]) =>
    name && !params.some((p) => /^q=0(\.0*)?$/.test(p.trim()))).map(([name]) => name.toLowerCase());
}

const COPIES = [['br', '.br'], ['gzip', '.gz']];

async function compressedCopy(file, info, acceptEncoding) {
  const wanted = accepted(acceptEncoding);
  for (const [encoding, suffix] of COPIES) {
    if (!wanted.includes(encoding)) continue;
    try {
      const copy = await stat(file + suffix);
      if (copy.isFile() && copy.mtimeMs >= info.mtimeMs) return { encoding, path: file + suffix };
    } catch { /* no copy */ }
  }
  return null;
}

export function serve({ root, port = 8080, host = '127.0.0.1', cert, key }) {
  const base = resolve(root);
  const handler = async (req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      // A malformed escape ("/%", "/%zz") is the request's fault: say so, serve on.
      res.writeHead(400, { 'Content-Type': 'text/plain' }).end('bad request');
      return;
    }
    const file = normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
    if (file !== base && !file.startsWith(base + sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const info = await stat(file);
      if (!info.isFile()) throw new Error('not a file');
      const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
        Vary: 'Accept-Encoding' };
      const copy = await compressedCopy(file, info, req.headers['accept-encoding'] ?? '');
      if (copy) headers['Content-Encoding'] = copy.encoding;
      res.writeHead(200, headers);
      res.end(await readFile(copy ? copy.path : file));
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    }
  };
  const server = cert ? createHttps({ cert: readFileSync(cert), key: readFileSync(key) }, handler) : createHttp(handler);
  return new Promise((done) => server.listen(port, host, () => done(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const opt = (name) => {
    const i = args.indexOf(name);
    return i >= 0 ? args.splice(i, 2)[1] : undefined;
  };
  const port = Number(opt('--port') ?? 8080), host = opt('--host') ?? '127.0.0.1';
  const cert = opt('--cert'), key = opt('--key');
  const root = args[0] ?? 'build-web';
  const server = await serve({ root, port, host, cert, key });
  console.log(`serving ${cert ? 'https' : 'http'}://${host}:${server.address().port}/ from ${root}`);
}
