// The page server answers requests it cannot decode with 400 and goes on
// serving; the page's HTTP GET refuses a reply above its size cap, as the
// Linux client does, without holding the whole reply.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../../web/serve.mjs';
import { Net } from '../../platform/web/js/net.js';

// A raw GET (fetch would refuse to send "/%" as it is).
const get = (port, path) => new Promise((done, fail) => {
  const req = request({ host: '127.0.0.1', port, path, method: 'GET' }, (res) => {
    res.resume();
    res.on('end', () => done(res.statusCode));
  });
  req.on('error', fail);
  req.end();
});

test('a malformed escape gets 400 and the server serves on', { timeout: 10000 }, async () => {
  const root = mkdtempSync(join(tmpdir(), 'halvorn-serve-'));
  writeFileSync(join(root, 'index.html'), '<p>hi</p>');
  const server = await serve({ root, port: 0 });
  const { port } = server.address();
  try {
    for (const path of ['/%', '/%zz', '/a%E0%A4%A']) assert.equal(await get(port, path), 400, path);
    assert.equal(await get(port, '/'), 200);
    assert.equal(await get(port, '/..%2f..%2fetc%2fpasswd'), 403);
    assert.equal(await get(port, '/missing.js'), 404);
  } finally {
    server.close();
  }
});

test('a reply above the cap fails, one at the cap arrives whole', async () => {
  const cap = 1 << 20;
  const cases = [
    { why: 'streamed, no length', body: () => new Response(new Blob([new Uint8Array(cap + 1)]).stream()), ok: false },
    { why: 'declared too long', body: () => new Response(new Uint8Array(cap + 1)), ok: false },
    { why: 'exactly the cap', body: () => new Response(new Uint8Array(cap).fill(7)), ok: true },
  ];
  for (const c of cases) {
    const abort = new AbortController();
    if (c.ok) {
      const bytes = await Net.body(c.body(), cap, abort);
      assert.equal(bytes.length, cap, c.why);
      assert.equal(bytes[cap - 1], 7, c.why);
      assert.equal(abort.signal.aborted, false, c.why);
    } else {
      await assert.rejects(Net.body(c.body(), cap, abort), { name: 'TooLarge', message: `reply longer than ${cap} bytes` }, c.why);
      assert.equal(abort.signal.aborted, true, c.why);
    }
  }
});
