// script-link.js - a script in the page's address: the fragment
// #script=DATA, where DATA is the script's UTF-8 text deflated (raw
// deflate) and written in URL-safe base64 without padding. The fragment
// never reaches a server, and the link replays the session in any browser
// with CompressionStream.
'use strict';
const dkScriptLink = (function () {
  const Prefix = '#script=';

  async function pipe(bytes, stream) {
    const out = new Response(new Blob([bytes]).stream().pipeThrough(stream));
    return new Uint8Array(await out.arrayBuffer());
  }

  function toBase64Url(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 32768)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64Url(text) {
    const plain = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = new Uint8Array(plain.length);
    for (let i = 0; i < plain.length; i++) bytes[i] = plain.charCodeAt(i);
    return bytes;
  }

  // The fragment for Text.
  async function encode(text) {
    const packed = await pipe(new TextEncoder().encode(text), new CompressionStream('deflate-raw'));
    return Prefix + toBase64Url(packed);
  }

  // The script a fragment carries, as a promise; null when it carries none.
  function decode(fragment) {
    if (!fragment.startsWith(Prefix)) return null;
    return (async () => {
      const packed = fromBase64Url(fragment.slice(Prefix.length));
      const bytes = await pipe(packed, new DecompressionStream('deflate-raw'));
      return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    })();
  }

  return { encode, decode };
})();
if (typeof module === 'object') module.exports = dkScriptLink;
