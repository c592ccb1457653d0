# AMBREL_SHARED_DIR: the folder of sources kept beside the checkout (scripts/shared-folder says
# where, for a clone made elsewhere too).
execute_process(COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/shared-folder"
                OUTPUT_VARIABLE ambrel_shared_folder OUTPUT_STRIP_TRAILING_WHITESPACE)
set(AMBREL_SHARED_DIR "${ambrel_shared_folder}"
    CACHE PATH "Sources kept beside the checkout: upstream archives for machines offline, pluginval's")
