import { render } from 'preact';
import { install_fast_hasher } from './accounts/credentials';
import { wasm_hasher } from './accounts/wasm_hashing';
import { App } from './shell/app';
import { apply_theme, read_theme } from './shell/theme';
import '../../assets/style.css';

// The remembered theme before the first paint, so a dark window never flashes light.
apply_theme(read_theme());

const root = document.getElementById('app');
// Pages without WebCrypto (a phone on plain http) hash credentials in WebAssembly.
install_fast_hasher(wasm_hasher);
if (root) render(<App />, root);
