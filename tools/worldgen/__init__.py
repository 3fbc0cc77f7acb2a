"""Building blocks of tools/make_world.py: scene-object helpers, the palette, and the shapes of parts,
facilities and material figures."""
