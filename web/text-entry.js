// The phone's keyboard for the app's input fields (platform/web/WebKeyboard.h):
// while a field of the app has the focus, a real text element of the page
// lies over it and has the page's focus, so the phone opens its keyboard
// and the browser does typing, IME composition, paste and selection. After
// each edit (a composition counts once it is committed) the whole text goes
// to the app, which may cut it to the field's limit; Enter (the keyboard's
// done key) or leaving the element ends the edit.
export class TextEntry {
  constructor(module, canvas, parent) {
    this.module = module;
    this.canvas = canvas;
    const input = document.createElement('input');
    input.id = 'text-entry';
    input.type = 'text';
    input.autocomplete = 'off';
    input.enterKeyHint = 'done';
    input.hidden = true;
    parent.appendChild(input);
    this.input = input;
    this.closing = false;
    input.addEventListener('input', (e) => {
      if (!e.isComposing) this.send();
    });
    input.addEventListener('compositionend', () => this.send());
    input.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && !e.isComposing && e.keyCode !== 229) {
        e.preventDefault();
        this.module._halvorn_keyboard_done();
      }
    });
    input.addEventListener('blur', () => {
      if (!this.closing && !input.hidden) this.module._halvorn_keyboard_done();
    });
  }

  send() {
    const answer = this.module.ccall('halvorn_keyboard_text', 'string', ['string'], [this.input.value]);
    if (answer !== this.input.value) this.input.value = answer;
  }

  // From the app: a field took the focus.
  // (The app applies the field's character limit itself: the element's
  // maxlength would count UTF-16 units, not characters.)
  open(text) {
    const input = this.input;
    input.value = text;
    input.hidden = false;
    input.focus({ preventScroll: true });
    input.setSelectionRange(text.length, text.length);
  }

  // From the app: the field's rectangle in screen pixels (origin lower left)
  // and its text size in pixels.
  place(x, y, width, height, fontPixels) {
    const r = this.canvas.getBoundingClientRect();
    const sx = r.width / this.canvas.width, sy = r.height / this.canvas.height;
    const s = this.input.style;
    s.left = r.left + x * sx + 'px';
    s.top = r.top + (this.canvas.height - y - height) * sy + 'px';
    s.width = width * sx + 'px';
    s.height = height * sy + 'px';
    s.fontSize = Math.max(12, fontPixels * sy) + 'px';
  }

  close() {
    this.closing = true;
    this.input.blur();
    this.input.hidden = true;
    this.closing = false;
  }

  // Whether a pointer event belongs to the element (the page then leaves it to the browser).
  owns(e) {
    return !this.input.hidden && e.target === this.input;
  }
}
