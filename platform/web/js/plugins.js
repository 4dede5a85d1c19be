// The page's plug-in classes by Java class name (PagePluginClass.h). An
// instance lives under a handle until the module drops it; a call answers
// JSON: {"result": ...} or {"exception": "java.lang.X: message"}.
export class Plugins {
  constructor() {
    this.classes = new Map();
    this.instances = new Map();
    this.next = 1;
  }

  define(javaName, cls) {
    this.classes.set(javaName, cls);
  }

  has(javaName) {
    return this.classes.has(javaName);
  }

  create(javaName) {
    const Cls = this.classes.get(javaName);
    if (!Cls) return 0;
    const handle = this.next++;
    this.instances.set(handle, new Cls());
    return handle;
  }

  drop(handle) {
    this.instances.delete(handle);
  }

  call(handle, method, args) {
    const self = this.instances.get(handle);
    if (!self) return JSON.stringify({ exception: 'java.lang.NullPointerException: no instance ' + handle });
    if (typeof self[method] !== 'function')
      return JSON.stringify({ exception: 'java.lang.NoSuchMethodError: ' + method });
    try {
      return JSON.stringify({ result: toJson(self[method](...args)) });
    } catch (e) {
      const message = String(e && e.message ? e.message : e);
      return JSON.stringify({ exception: /^java\.[\w.]+(: |$)/.test(message) ? message : 'java.lang.RuntimeException: ' + message });
    }
  }
}

function toJson(value) {
  if (value === undefined || value === null) return null;
  if (typeof value === 'boolean') return value;
  if (value instanceof Uint8Array) {
    let text = '';
    for (let i = 0; i < value.length; i += 0x8000) text += String.fromCharCode(...value.subarray(i, i + 0x8000));
    return btoa(text);
  }
  throw new Error('java.lang.IllegalStateException: a result of kind ' + typeof value);
}
