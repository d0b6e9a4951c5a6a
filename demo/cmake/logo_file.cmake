# Writes a logo file of exactly SIZE bytes to OUT: a 4-byte header ("LG" and the logo's first
# two letters) and rows of 63 characters plus LF that spell NAME, cut to the size.
string(SUBSTRING "${NAME}" 0 2 initials)
string(REPEAT "${NAME} " 16 row)
string(SUBSTRING "${row}" 0 63 row)
math(EXPR rows "${SIZE} / 64 + 1")
string(REPEAT "${row}\n" ${rows} body)
string(SUBSTRING "LG${initials}${body}" 0 ${SIZE} logo)
file(WRITE "${OUT}" "${logo}")
