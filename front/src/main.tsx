import { render } from 'preact';
import { App } from './shell/app';
import '../../assets/style.css';

const root = document.getElementById('app');
if (root) render(<App />, root);
