// page-scripts.js - scripts in the page: a script chosen with "Load script"
// or dropped on the screen replays; "Record" starts a recording run and
// stops it; a replayed or recorded script goes into the page's address
// (#script=..., script-link.js), which "Copy link" copies, and an address
// that carries one replays it.
'use strict';
function dkPageScripts({ stage, state, start, stopRecording, consoleWrite }) {
  const $ = (id) => document.getElementById(id);
  function replay(text) {
    start({ script: text, record: false });
    share(text);
  }
  function share(text) {
    dkScriptLink.encode(text).then((fragment) => {
      state.link = location.href.replace(/#.*$/, '') + fragment;
      sharing = fragment;
      history.replaceState(null, '', fragment);
      $('copy-link').hidden = false;
    });
  }
  let sharing = null;  // the fragment this page set itself
  $('load-script').addEventListener('change', (event) => {
    const file = event.target.files[0];
    if (file) file.text().then(replay);
    event.target.value = '';
  });
  stage.addEventListener('dragover', (event) => {
    event.preventDefault();
    stage.classList.add('dropping');
  });
  stage.addEventListener('dragleave', () => stage.classList.remove('dropping'));
  stage.addEventListener('drop', (event) => {
    event.preventDefault();
    stage.classList.remove('dropping');
    const file = event.dataTransfer.files[0];
    if (file) file.text().then(replay);
  });
  $('record').addEventListener('click', () => {
    if (state.recording && state.running) stopRecording();
    else start({ script: null, record: true });
  });
  $('copy-link').addEventListener('click', () => {
    const done = () => { $('copy-link').textContent = 'Link copied'; };
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(location.href).then(done, () => {});
    setTimeout(() => { $('copy-link').textContent = 'Copy link'; }, 2000);
  });
  // A link opened, or a fragment typed: the script it carries replays.
  function fromFragment() {
    if (location.hash === sharing) return false;
    const script = dkScriptLink.decode(location.hash);
    if (!script) return false;
    script.then((text) => {
      sharing = location.hash;
      state.link = location.href;
      $('copy-link').hidden = false;
      start({ script: text, record: false });
    }, (error) => consoleWrite(`the link's script cannot be read: ${error.message}\n`));
    return true;
  }
  window.addEventListener('hashchange', fromFragment);

  return { share, fromFragment };
}
