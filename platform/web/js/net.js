// HTTP GET with fetch for the module (FetchHttpClient.cpp): redirects are
// not followed, the time-out aborts, and the outcome goes back as bytes or
// as a reason that never holds the URL.
export class Net {
  constructor(module) {
    this.module = module;
    this.live = new Map();
  }

  start(id, url, headers, timeoutMs, maxBodyBytes) {
    const abort = new AbortController();
    const entry = { abort, timedOut: false, timer: 0 };
    if (timeoutMs > 0) entry.timer = setTimeout(() => { entry.timedOut = true; abort.abort(); }, timeoutMs);
    this.live.set(id, entry);
    const h = new Headers();
    for (const [name, value] of headers) {
      try { h.append(name, value); } catch { /* a header the browser does not let a page set */ }
    }
    fetch(url, { method: 'GET', headers: h, redirect: 'manual', signal: abort.signal, cache: 'no-store' })
      .then(async (response) => {
        if (response.type === 'opaqueredirect') throw new Error('a redirect, which is not followed');
        const bytes = await Net.body(response, maxBodyBytes, abort);
        this.finish(id, response.status, bytes, '');
      })
      .catch((e) => {
        const why = entry.timedOut ? 'the request timed out'
          : e.name === 'AbortError' ? 'aborted'
          : e.name === 'TooLarge' ? e.message
          : 'no connection (' + e.message + ')';
        this.finish(id, 0, new Uint8Array(), why);
      });
  }

  // The body read chunk by chunk, failing (and aborting the fetch) as soon as
  // it passes maxBytes, so that a huge reply never sits in memory whole.
  static async body(response, maxBytes, abort) {
    const tooLarge = () => {
      abort.abort();
      const e = new Error('reply longer than ' + maxBytes + ' bytes');
      e.name = 'TooLarge';
      return e;
    };
    const declared = Number(response.headers.get('Content-Length'));
    if (maxBytes > 0 && declared > maxBytes) throw tooLarge();
    if (!response.body) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (maxBytes > 0 && size > maxBytes) throw tooLarge();
      chunks.push(value);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const c of chunks) {
      bytes.set(c, at);
      at += c.length;
    }
    return bytes;
  }

  abort(id) {
    const entry = this.live.get(id);
    if (!entry) return;
    this.live.delete(id);
    clearTimeout(entry.timer);
    entry.abort.abort();
  }

  finish(id, status, bytes, error) {
    const entry = this.live.get(id);
    if (!entry) return;  // abandoned
    this.live.delete(id);
    clearTimeout(entry.timer);
    const m = this.module;
    const ptr = m._malloc(Math.max(1, bytes.length));
    m.HEAPU8.set(bytes, ptr);
    m.ccall('halvorn_http_done', null, ['number', 'number', 'number', 'number', 'string'], [id, status, ptr, bytes.length, error]);
    m._free(ptr);
  }
}
