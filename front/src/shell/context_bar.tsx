// The bar above a secondary screen: "Retour", its title, and "Accueil".
import { Icon } from './icon';
import { BACK, HOME } from './texts';

export function ContextBar({
  title,
  withHome,
  onBack,
  onHome,
}: {
  title: string;
  withHome: boolean;
  onBack(): void;
  onHome(): void;
}) {
  return (
    <div class="context-bar">
      <button type="button" class="bar-button" aria-label={BACK} onClick={onBack}>
        <Icon name="chevron-gauche" size={18} />
        <span class="bar-button__text">{BACK}</span>
      </button>
      <span class="context-bar__title">{title}</span>
      {withHome ? (
        <button type="button" class="bar-button" aria-label={HOME} onClick={onHome}>
          <Icon name="accueil" size={18} />
          <span class="bar-button__text">{HOME}</span>
        </button>
      ) : (
        <span class="context-bar__spacer" />
      )}
    </div>
  );
}
