# Copies the page's static files beside the built module, writes the page with this build's sizes
# and digest, and sw.js with the digest and the page and manifest inside it.
# Expects SOURCE (app/web) and SITE (the output folder).
file(COPY ${SOURCE}/site/manifest.webmanifest DESTINATION ${SITE})
file(COPY ${SOURCE}/icons DESTINATION ${SITE})
set(parts "")
foreach(f ${SITE}/oneline.js ${SITE}/oneline.wasm ${SITE}/oneline.data ${SOURCE}/site/index.html ${SOURCE}/site/sw.js.in
    ${SOURCE}/site/manifest.webmanifest)
  file(SHA256 ${f} h)
  string(APPEND parts ${h})
endforeach()
string(SHA256 digest "${parts}")
string(SUBSTRING ${digest} 0 16 ONELINE_WEB_DIGEST)
file(SIZE ${SITE}/oneline.wasm ONELINE_WASM_BYTES)
file(SIZE ${SITE}/oneline.data ONELINE_DATA_BYTES)
file(SIZE ${SITE}/oneline.js ONELINE_JS_BYTES)
configure_file(${SOURCE}/site/index.html ${SITE}/index.html @ONLY)

# A file's text as a JavaScript string literal.
function(js_string file out)
  file(READ ${file} text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()
js_string(${SITE}/index.html ONELINE_PAGE_TEXT)
js_string(${SOURCE}/site/manifest.webmanifest ONELINE_MANIFEST_TEXT)
configure_file(${SOURCE}/site/sw.js.in ${SITE}/sw.js @ONLY)
