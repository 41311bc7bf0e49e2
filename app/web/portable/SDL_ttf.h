// The font handle the text cache keeps; on the web it is a stb_truetype face (WebTextCache.cpp).
#pragma once
struct TTF_Font;
