// The page server (web/serve.mjs): a pre-compressed copy goes to a browser
// that accepts its encoding, never a stale one or one the browser refused,
// and nothing outside the served folder is sent.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync, utimesSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { serve } from '../../web/serve.mjs';

function get(port, path, acceptEncoding) {
  return new Promise((done, fail) => {
    const req = request({ host: '127.0.0.1', port, path, headers: acceptEncoding ? { 'Accept-Encoding': acceptEncoding } : {} }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => done({ status: res.statusCode, encoding: res.headers['content-encoding'], body: Buffer.concat(chunks) }));
    });
    req.on('error', fail);
    req.end();
  });
}

const decode = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (b) => b };

test('pre-compressed copies are served where accepted and fresh', async () => {
  const root = mkdtempSync(join(tmpdir(), 'halvorn-serve-'));
  const text = 'halvorn '.repeat(200);
  writeFileSync(join(root, 'halvorn.js'), text);
  writeFileSync(join(root, 'halvorn.js.br'), brotliCompressSync(text));
  writeFileSync(join(root, 'halvorn.js.gz'), gzipSync(text));
  writeFileSync(join(root, 'page.css'), 'body {}');
  writeFileSync(join(root, 'page.css.gz'), gzipSync('an old page'));
  const old = new Date(Date.now() - 60000);
  utimesSync(join(root, 'page.css.gz'), old, old);  // older than its file: stale
  const server = await serve({ root, port: 0 });
  const port = server.address().port;
  try {
    const CASES = [
      { path: '/halvorn.js', accept: 'gzip, deflate, br', encoding: 'br', body: text },
      { path: '/halvorn.js', accept: 'gzip', encoding: 'gzip', body: text },
      { path: '/halvorn.js', accept: 'br;q=0, gzip', encoding: 'gzip', body: text },
      { path: '/halvorn.js', accept: '', encoding: undefined, body: text },
      { path: '/halvorn.js', accept: 'identity', encoding: undefined, body: text },
      { path: '/page.css', accept: 'gzip, br', encoding: undefined, body: 'body {}' },
    ];
    for (const c of CASES) {
      const r = await get(port, c.path, c.accept);
      assert.equal(r.status, 200, JSON.stringify(c));
      assert.equal(r.encoding, c.encoding, JSON.stringify(c));
      assert.equal(decode[r.encoding](r.body).toString(), c.body, JSON.stringify(c));
    }
    assert.equal((await get(port, '/..%2f..%2f..%2fetc%2fpasswd', 'br')).status, 403);
    assert.equal((await get(port, '/missing.js', 'br')).status, 404);
  } finally {
    server.close();
  }
});
