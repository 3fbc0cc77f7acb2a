"""The interface generator's building blocks: PNG writing and drawing (draw), the palette (style) and the
prefab node helpers (ui). Window modules live in uigen/windows, sprite modules in uigen/sprites."""
