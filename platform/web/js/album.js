// The photo album in the browser: a saved plan image goes to the phone's
// share sheet where the browser has one for files (so it can be put in the
// gallery), else it is downloaded. The name is the app's title and the time.
export function saveToAlbum(png, title) {
  const stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '_').slice(0, 15);
  const name = (title ? title.replace(/[\\/:*?"<>|]/g, '_') + '-' : '') + stamp + '.png';
  const file = new File([png], name, { type: 'image/png' });
  try {
    if (navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: title || 'Halvorn' }).catch(() => download(file));
      return true;
    }
    download(file);
    return true;
  } catch (e) {
    console.error('halvorn: the plan image could not be saved: ' + e.message);
    return false;
  }
}

function download(file) {
  const url = URL.createObjectURL(file);
  const a = document.createElement('a');
  a.href = url;
  a.download = file.name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}
