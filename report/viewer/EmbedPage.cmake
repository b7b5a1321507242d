# Writes OUTPUT, a C++ source defining the bytes of INPUT as the array
# YLMSDL_PRIVATE::EmbeddedPages::<SYMBOL> and its length as <SYMBOL>Length.
file(READ ${INPUT} _hex HEX)
string(LENGTH "${_hex}" _digits)
math(EXPR _length "${_digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," _bytes "${_hex}")
string(REGEX REPLACE "(([^,]*,){16})" "\\1\n  " _bytes "${_bytes}")
file(WRITE ${OUTPUT}
"// Generated from ${INPUT}; do not edit.\n"
"namespace YLMSDL_PRIVATE { namespace EmbeddedPages {\n"
"extern const char ${SYMBOL}[] = {\n  ${_bytes}\n};\n"
"extern const unsigned ${SYMBOL}Length = ${_length};\n"
"} }\n")
