// The app's data folder (/data in the module's in-memory file system) kept
// in the browser's Origin Private File System, under the folder
// "halvorn-data". At start every stored file is copied in; afterwards each
// file the app moves into place under /data (it writes layouts to a
// temporary name and renames them, never replacing a file) is stored the
// same way: written to a temporary name in the private file system, then
// moved to its name, unless that name is taken, which is logged and left
// alone. A file the app deletes is deleted there too. Copies run one after
// another in the order the app made its changes.
// Without a private file system (an insecure page, a browser that refuses
// it) the store is not available and the app is started without a data
// folder; should the private file system refuse a file later (quota), the
// store calls onLost once, and the app stops saving.
const FOLDER = 'halvorn-data';

function isTemporary(name) {
  return name.startsWith('.');
}

export class OpfsStore {
  constructor(module, root = '/data', onLost = () => {}) {
    this.module = module;
    this.root = root;
    this.onLost = onLost;
    this.queue = Promise.resolve();
    this.available = false;
    this.counter = 0;
  }

  // Makes /data and fills it from the private file system. Resolves to the
  // number of files copied in; without a private file system (an insecure
  // page) the folder stays in memory only and `available` false, which is logged.
  async load() {
    const FS = this.module.FS;
    FS.mkdirTree(this.root);
    let dir;
    try {
      if (!navigator.storage?.getDirectory) throw new Error('this page has no navigator.storage.getDirectory');
      dir = await (await navigator.storage.getDirectory()).getDirectoryHandle(FOLDER, { create: true });
    } catch (e) {
      console.warn('halvorn: no private file system (' + (e?.message ?? e) + '): layouts cannot be kept');
      return 0;
    }
    this.dir = dir;
    this.available = true;
    return this.copyIn(dir, this.root);
  }

  async copyIn(dir, path) {
    const FS = this.module.FS;
    let count = 0;
    for await (const [name, handle] of dir.entries()) {
      if (isTemporary(name)) continue;
      const target = path + '/' + name;
      if (handle.kind === 'directory') {
        FS.mkdirTree(target);
        count += await this.copyIn(handle, target);
      } else {
        const bytes = new Uint8Array(await (await handle.getFile()).arrayBuffer());
        FS.writeFile(target, bytes);
        count++;
      }
    }
    return count;
  }

  // Follows the app's renames and deletes under /data from now on.
  watch() {
    const FS = this.module.FS;
    const rename = FS.rename.bind(FS);
    const unlink = FS.unlink.bind(FS);
    FS.rename = (from, to) => {
      rename(from, to);
      const path = this.relative(to);
      if (path) this.enqueue(() => this.store(path));
    };
    FS.unlink = (p) => {
      unlink(p);
      const path = this.relative(p);
      if (path) this.enqueue(() => this.remove(path));
    };
  }

  // Puts `text` in place as the file `name` of the folder, replacing it: the
  // old file is deleted first, then the new one moved into place, both in
  // memory and in the private file system. For the settings, which the
  // user changes; the app's own files are never replaced.
  replaceFile(name, text) {
    const FS = this.module.FS;
    const path = this.root + '/' + name;
    const temp = this.root + '/.' + name + '.' + ++this.counter + '.part';
    FS.writeFile(temp, text);
    if (FS.analyzePath(path).exists) FS.unlink(path);
    FS.rename(temp, path);
    return this.flushed();
  }

  // Resolves when every change so far is stored.
  flushed() {
    return this.queue;
  }

  relative(p) {
    // The file system's calls get absolute paths; anything else is taken from the working folder.
    const full = p.startsWith('/') ? p : this.module.FS.cwd().replace(/\/$/, '') + '/' + p;
    if (!full.startsWith(this.root + '/')) return null;
    const rest = full.slice(this.root.length + 1);
    return rest.split('/').some(isTemporary) ? null : rest;
  }

  enqueue(task) {
    if (!this.available) return;
    this.queue = this.queue.then(task).catch((e) => {
      console.error('halvorn: storing a file failed: ' + e.message);
      if (this.available) {
        this.available = false;
        this.onLost();
      }
    });
  }

  async folderOf(path) {
    const parts = path.split('/');
    const name = parts.pop();
    let dir = this.dir;
    for (const p of parts) dir = await dir.getDirectoryHandle(p, { create: true });
    return { dir, name };
  }

  async store(path) {
    const FS = this.module.FS;
    let bytes;
    try {
      bytes = FS.readFile(this.root + '/' + path);
    } catch {
      return;  // gone again already
    }
    const { dir, name } = await this.folderOf(path);
    if (await exists(dir, name)) {
      console.error('halvorn: ' + path + ' is already stored; not replaced');
      return;
    }
    const tempName = '.' + name + '.' + ++this.counter + '.part';
    const temp = await dir.getFileHandle(tempName, { create: true });
    const out = await temp.createWritable();
    await out.write(bytes);
    await out.close();
    if (await exists(dir, name)) {
      await dir.removeEntry(tempName);
      console.error('halvorn: ' + path + ' is already stored; not replaced');
      return;
    }
    await temp.move(dir, name);
  }

  async remove(path) {
    const { dir, name } = await this.folderOf(path);
    try {
      await dir.removeEntry(name);
    } catch {
      /* was never stored */
    }
  }
}

async function exists(dir, name) {
  try {
    await dir.getFileHandle(name);
    return true;
  } catch {
    return false;
  }
}
