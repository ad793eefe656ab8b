// The header: navigation buttons on the left, the application's name, and the
// theme, settings and lock buttons on the right.
import { useLayoutEffect, useRef } from 'preact/hooks';
import { AppLogo, Icon } from './icon';
import { fit_title, type LayoutWidth } from './phone';
import type { Theme } from './theme';
import {
  APP_NAME,
  BACK,
  HIDE_SIDEBAR,
  DISCONNECT_BUTTON_NAME,
  DISCONNECT_BUTTON_TIP,
  LOCK_BUTTON_NAME,
  LOCK_BUTTON_TIP,
  MENU_BUTTON,
  MENU_BUTTON_NAME,
  SETTINGS_BUTTON_NAME,
  SHOW_SIDEBAR,
  THEME_BUTTON_NAME,
} from './texts';

function FittedTitle({ phone }: { phone: boolean }) {
  const ref = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    const el = ref.current;
    if (el === null) return;
    el.style.fontSize = '';
    el.style.letterSpacing = '';
    if (!phone) return;
    const fit = fit_title((f) => {
      el.style.fontSize = `${f.sizePx}px`;
      el.style.letterSpacing = `${f.spacingEm}em`;
      return el.scrollWidth > el.clientWidth;
    }, el.clientWidth);
    if (fit === null) {
      el.style.fontSize = '';
      el.style.letterSpacing = '';
    }
  });
  return (
    <span ref={ref} class="app-title">
      {APP_NAME}
    </span>
  );
}

/** The header above the set-up and lock screens: logo and name only. */
export function PlainHeader({ phone }: { phone: boolean }) {
  return (
    <header class="app-header">
      <div class="app-header__brand">
        <AppLogo size={32} />
        <FittedTitle phone={phone} />
      </div>
    </header>
  );
}

export interface HeaderProps {
  layout: LayoutWidth;
  phone: boolean;
  onDashboard: boolean;
  theme: Theme;
  identifiant: string;
  /** A collaborator's device: the padlock disconnects from the desktop. */
  secondary?: boolean;
  canOpenSettings: boolean;
  sidebarHidden: boolean;
  modulesDrawerOpen: boolean;
  onBack(): void;
  onMenu(): void;
  onToggleSidebar(): void;
  onTheme(): void;
  onSettings(): void;
  onLock(): void;
}

export function Header(p: HeaderProps) {
  const narrow = p.layout === 'etroit';
  return (
    <header class="app-header">
      <div class="app-header__start">
        {p.layout === 'moyen' && !p.onDashboard && (
          <button type="button" class="header-button" aria-label={BACK} title={BACK} onClick={p.onBack}>
            <Icon name="chevron-gauche" />
          </button>
        )}
        {p.layout !== 'large' ? (
          <button
            type="button"
            class="header-button header-button--label"
            aria-label={MENU_BUTTON_NAME}
            aria-expanded={p.modulesDrawerOpen}
            onClick={p.onMenu}
          >
            <Icon name="menu" />
            {!narrow && <span>{MENU_BUTTON}</span>}
          </button>
        ) : (
          <button
            type="button"
            class="header-button header-button--label"
            aria-expanded={!p.sidebarHidden}
            onClick={p.onToggleSidebar}
          >
            <Icon name="menu" />
            <span>{p.sidebarHidden ? SHOW_SIDEBAR : HIDE_SIDEBAR}</span>
          </button>
        )}
        <div class="app-header__brand">
          <AppLogo size={narrow ? 28 : 32} />
          <FittedTitle phone={p.phone} />
        </div>
      </div>
      <div class="app-header__end">
        {!narrow && (
          <button
            type="button"
            class="header-button"
            aria-label={THEME_BUTTON_NAME}
            title={THEME_BUTTON_NAME}
            onClick={p.onTheme}
          >
            <Icon name={p.theme === 'clair' ? 'mode-sombre' : 'mode-clair'} />
          </button>
        )}
        {!narrow && p.canOpenSettings && (
          <button
            type="button"
            class="header-button"
            aria-label={SETTINGS_BUTTON_NAME}
            title={SETTINGS_BUTTON_NAME}
            onClick={p.onSettings}
          >
            <Icon name="parametres" />
          </button>
        )}
        <button
          type="button"
          class="header-button"
          aria-label={p.secondary === true ? DISCONNECT_BUTTON_NAME : LOCK_BUTTON_NAME}
          title={p.secondary === true ? DISCONNECT_BUTTON_TIP(p.identifiant) : LOCK_BUTTON_TIP(p.identifiant)}
          onClick={p.onLock}
        >
          <Icon name="cadenas" />
        </button>
      </div>
    </header>
  );
}
