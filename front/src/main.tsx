import { render } from 'preact';
import { App } from './shell/app';
import { apply_theme, read_theme } from './shell/theme';
import '../../assets/style.css';

// The remembered theme before the first paint, so a dark window never flashes light.
apply_theme(read_theme());

const root = document.getElementById('app');
if (root) render(<App />, root);
