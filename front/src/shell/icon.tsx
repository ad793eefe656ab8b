// Icons are the application's monochrome SVG files used as masks, so they
// take the colour of the text around them in both themes.

export function Icon({ name, size = 20, class: extra }: { name: string; size?: number; class?: string }) {
  // An inline style resolves the address against the page, wherever the style sheet lives.
  const url = `url("./icones/${name}.svg")`;
  return (
    <span
      class={extra ? `icon ${extra}` : 'icon'}
      aria-hidden="true"
      style={{ width: `${size}px`, height: `${size}px`, maskImage: url, WebkitMaskImage: url }}
    />
  );
}

export function AppLogo({ size }: { size: number }) {
  return <img class="app-logo" src="./medias/logos/favicon.svg" alt="" width={size} height={size} />;
}
