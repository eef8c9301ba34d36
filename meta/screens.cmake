# The HUD and every screen: library fm_screens (defined here once screens exist).
